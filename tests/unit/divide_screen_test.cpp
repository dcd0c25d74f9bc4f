#include <gtest/gtest.h>

#include <string>

#include "fields/divide_operation.h"
#include "fields_screen_fixture.h"

namespace tabrook {
namespace {

class DivideScreenTest : public FieldsScreenTest {
 protected:
  DivideScreenTest() {
    TempDir::Write(dir / "JR.SUF", "JR\r\nIII\r\n");
    TempDir::Write(dir / "VAN.PRE", "VAN\r\nDE\r\n");
  }
  void Run() {
    DivideOperation();
    EXPECT_EQ(keys.KeysLeft(), 0u);
    EXPECT_EQ(ScreenStackDepth(), 0);
  }
  // The value shown for setting i (1-4) in a snapshot.
  std::string Value(int shot, int i) const { return Text(shot, 2 * i + 6, 69, 79); }
};

const std::string kNames =
    "Name,Zip\r\nJohn Smith Jr,1\r\nJohn De Van Buren,2\r\nVan Buren Martin,3\r\n";

TEST_F(DivideScreenTest, NamesTheFieldAndDividesTheList) {
  WriteList(kNames);
  keys.Press(kEnter);  // the divided field: 1
  keys.Type("1").Type("LAST").Press(kEnter);
  keys.Press(kF8).Press(kF10).Press("x");  // FINISHED
  Run();
  EXPECT_EQ(ListBytes(),
            "Name,LAST,Zip\r\nJohn Smith,Jr,1\r\nJohn De Van,Buren,2\r\nVan Buren,Martin,3\r\n");
  // The settings before any change, after the pick.
  EXPECT_EQ(Text(1, 8, 42, 79), "1) Name For New Field    : *NEWFLD*");
  EXPECT_EQ(Text(1, 10, 42, 79), "2) Search Direction      : Rt to Left");
  EXPECT_EQ(Text(1, 12, 42, 79), "3) Suffix Exception File : *DISABLED*");
  EXPECT_EQ(Text(1, 14, 42, 79), "4) Prefix Exception File : *DISABLED*");
  EXPECT_EQ(Text(1, 1, 67, 80), " DIVIDE_FIELD");
  EXPECT_NE(Text(1, 25, 1, 80).find("Define Settings By Pressing '1' thru '4'"), std::string::npos);
  // Record 1 with the name, then record 2 divided, the divided field highlighted.
  EXPECT_EQ(Text(-2, 3, 2, 39), "John Smith");
  EXPECT_EQ(Text(-2, 4, 2, 39), "Jr");
  EXPECT_EQ(Text(-2, 5, 2, 39), "1");
  EXPECT_EQ(keys.At(keys.snapshots.size() - 2, 3, 2).attr, HighlightColour);
  EXPECT_EQ(keys.At(keys.snapshots.size() - 2, 4, 2).attr, WindowText);
  EXPECT_EQ(Text(-3, 4, 2, 39), "LAST");
  EXPECT_EQ(Value(-3, 1), "LAST");
}

TEST_F(DivideScreenTest, TheNameRefusesCommasAndQuotes) {
  WriteList(kNames);
  keys.Press(kEnter);
  keys.Type("1").Type("A,B").Press(kEnter);  // opens again
  keys.Type("A\"B").Press(kEnter);           // again
  keys.Press(kEsc);                          // nothing changes
  keys.Type("1").Press(kEnter);              // empty: nothing changes
  keys.Press(kEsc);
  Run();
  EXPECT_EQ(Value(-1, 1), "*NEWFLD*");
  EXPECT_TRUE(Shown("New Field Name:"));
  EXPECT_EQ(ListBytes(), kNames);
}

TEST_F(DivideScreenTest, ExceptionListsAndDirectionFromTheMenus) {
  WriteList(kNames);
  keys.Press(kEnter);
  keys.Type("3").Type("L").Press(kEnter);  // JR.SUF
  keys.Type("4").Type("L").Press(kEnter);  // VAN.PRE
  keys.Press(kF10).Press("x");
  Run();
  EXPECT_EQ(Value(-2, 3), "JR");
  EXPECT_EQ(Value(-2, 4), "VAN");
  EXPECT_EQ(ListBytes(),
            "Name,*NEWFLD*,Zip\r\nJohn,Smith Jr,1\r\nJohn,De Van Buren,2\r\n"
            "Van Buren,Martin,3\r\n");

  WriteList(kNames);
  keys.Press(kEnter);
  keys.Type("4").Type("L").Press(kEnter);
  keys.Type("2").Type("L");  // Left to Rt
  keys.Press(kF10).Press("x");
  Run();
  EXPECT_EQ(Value(-2, 2), "Left to Rt");
  EXPECT_EQ(ListBytes(),
            "Name,*NEWFLD*,Zip\r\nJohn,Smith Jr,1\r\nJohn,De Van Buren,2\r\n"
            "Van Buren,Martin,3\r\n");
}

TEST_F(DivideScreenTest, DisableDropsTheListAndEditDoesNotLoadOne) {
  WriteList(kNames);
  keys.Press(kEnter);
  keys.Type("3").Type("L").Press(kEnter);
  keys.Type("3").Type("D");
  // Create makes a file and comes back to the menu; the list in force stays.
  keys.Type("3").Type("C").Type("SMITH").Press(kF10).Type("SM").Press(kEnter).Press(kEsc);
  keys.Press(kEsc);  // leaves the menu
  keys.Press(kF10).Press("x");
  Run();
  EXPECT_EQ(Value(-2, 3), "*DISABLED*");
  EXPECT_EQ(TempDir::Read(dir / "SM.SUF"), "SMITH\r\n");
  EXPECT_EQ(ListBytes(),
            "Name,*NEWFLD*,Zip\r\nJohn Smith,Jr,1\r\nJohn De Van,Buren,2\r\n"
            "Van Buren,Martin,3\r\n");
}

TEST_F(DivideScreenTest, SettingsFilesSaveAndLoadWithTheirExceptionFiles) {
  WriteList(kNames);
  keys.Press(kEnter);
  keys.Type("1").Type("FIRST").Press(kEnter);
  keys.Type("3").Type("L").Press(kEnter);
  keys.Press(kF6).Type("MINE").Press(kEnter);
  keys.Press(kEsc);
  Run();
  EXPECT_EQ(TempDir::Read(dir / "MINE.DIV"),
            "\"FIRST\"\r\n\"Rt to Left\"\r\n\"JR\"\r\n\"*DISABLED*\"\r\n");

  // A settings file naming an exception file that is gone.
  std::filesystem::remove(dir / "MINE.DIV");
  TempDir::Write(dir / "OTHER.DIV", "\"REST\"\r\n\"Left to Rt\"\r\n\"GONE\"\r\n\"VAN\"\r\n");
  keys.Press(kEnter);
  keys.Press(kF5).Press(kEnter);
  keys.Press(kF10).Press("x");
  const int bells = keys.bells();
  Run();
  EXPECT_EQ(keys.bells() - bells, 1 + 2);  // the missing file, then FINISHED
  EXPECT_EQ(Value(-2, 1), "REST");
  EXPECT_EQ(Value(-2, 2), "Left to Rt");
  EXPECT_EQ(Value(-2, 3), "*DISABLED*");
  EXPECT_EQ(Value(-2, 4), "VAN");
  EXPECT_EQ(ListBytes(),
            "Name,REST,Zip\r\nJohn,Smith Jr,1\r\nJohn,De Van Buren,2\r\n"
            "Van Buren,Martin,3\r\n");
}

TEST_F(DivideScreenTest, WhatALoadedFileShowsIsWhatTheRunUses) {
  // A word list of a long name with a dot, as the Load picker offers it.
  TempDir::Write(dir / "generation.marks.suf", "JR\r\n");
  TempDir::Write(dir / "A.DIV",
                 "\"LAST\"\r\n\"Rt to Left\"\r\n\"generation.marks\"\r\n\"VAN\"\r\n");
  TempDir::Write(dir / "B.DIV",
                 "\"LAST\"\r\n\"Rt to Left\"\r\n\"*DISABLED*\"\r\n\"*DISABLED*\"\r\n");
  WriteList(kNames);
  keys.Press(kEnter);
  keys.Press(kF5).Press(kEnter);               // A.DIV: both lists
  keys.Press(kF5).Press(kDown).Press(kEnter);  // B.DIV: neither
  keys.Press(kF10).Press("x");
  const int bells = keys.bells();
  Run();
  EXPECT_EQ(keys.bells() - bells, 2);  // FINISHED only: every list was read
  EXPECT_EQ(Value(-2, 3), "*DISABLED*");
  EXPECT_EQ(Value(-2, 4), "*DISABLED*");
  EXPECT_EQ(ListBytes(),
            "Name,LAST,Zip\r\nJohn Smith,Jr,1\r\nJohn De Van,Buren,2\r\nVan Buren,Martin,3\r\n");
}

TEST_F(DivideScreenTest, EscLeavesTheListAsItWas) {
  WriteList(kNames);
  keys.Press(kEsc);  // in the picker: the screen ends at once
  Run();
  EXPECT_EQ(ListBytes(), kNames);

  OfferBackup = true;
  keys.Press(kEnter).Press(kF10).Press(kEsc);  // Esc at the keep question
  Run();
  EXPECT_EQ(ListBytes(), kNames);

  OfferBackup = false;
  keys.Press(kEnter).Press(kF10);
  keys.PressAfterPolls(2, kEsc).Press("x");  // Esc during the run, then ABORTED
  Run();
  EXPECT_EQ(ListBytes(), kNames);
  EXPECT_TRUE(Shown("ABORTED"));
  EXPECT_FALSE(std::filesystem::exists(dir / "names.$$$"));
}

TEST_F(DivideScreenTest, AListWithoutCrLfIsRefused) {
  WriteList("John Smith");
  keys.Press(kEsc);
  Run();
  EXPECT_TRUE(Shown("No CR-LF in this list."));
}

}  // namespace
}  // namespace tabrook
