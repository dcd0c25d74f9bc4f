/*
 * Plays key presses into the filter settings screens and checks what was shown and what was
 * written to the list. The keys are queued before the screen is called, because the call returns
 * only when it has been left; the recorded snapshots are then searched for the expected text. Mode
 * 1 with .FLR applies the settings to every field, mode 2 with .FLF first lets the user pick one.
 * A count of zero keys left shows that the screen took the whole script.
 */
#include "filters/filter_screen.h"

#include <string>

#include "filter_screen_fixture.h"
#include "filters/filter_operation.h"

namespace tabrook {
namespace {

TEST_F(FilterScreenTest, RecordsScreenShowsFilteredSamplesAndRunsOnEveryField) {
  WriteList(" h1 , h2 \r\n a , b \r\n c ,d\r\n");
  keys.Press("2").Type("b");                         // Spaces: Both
  // The third F8 finds no further record and stays on record 3, so F7 leads back to record 2.
  keys.Press(kF8).Press(kF8).Press(kF8).Press(kF7);  // records 2, 3, a buzz, back to 2
  keys.Press(kF10).Press("x");                       // run; FINISHED
  EditFilterSettings(1, ".FLR");

  ASSERT_GE(keys.snapshots.size(), 1u);
  EXPECT_EQ(keys.Row(0, 8, 42, 78), "1) Quotes        : *DISABLED*        ");
  EXPECT_EQ(keys.Row(0, 10, 42, 78), "2) Spaces        : *DISABLED*        ");
  EXPECT_EQ(keys.Row(0, 16, 42, 78), "5) 1/2s          : *DISABLED*        ");
  EXPECT_EQ(keys.Row(0, 25).find("Define Settings By Pressing '1' thru '5'"), 21u);
  EXPECT_EQ(keys.Row(0, 3, 2, 10), " h1      ");  // record 1 as read, every field highlighted
  EXPECT_EQ(keys.At(0, 3, 3).attr, HighlightColour);
  EXPECT_EQ(keys.Row(0, 21, 42, 58), "F5- Load Settings");
  EXPECT_EQ(keys.Row(0, 24, 14, 28), "\u2524 Record: 1   \u251c");

  const int both = Shot(10, 61, "Strip Both        ");
  ASSERT_GE(both, 0);
  EXPECT_EQ(keys.Row(size_t(both), 3, 2, 10), " h1      ");  // record 1 is never filtered
  // Each search starts at the snapshot found before it, so the screens must have appeared in this
  // order.
  const int second = Shot(24, 14, "\u2524 Record: 2   \u251c", both);
  ASSERT_GE(second, 0);
  EXPECT_EQ(keys.Row(size_t(second), 3, 2, 4), "a  ");
  EXPECT_EQ(keys.Row(size_t(second), 4, 2, 4), "b  ");
  EXPECT_GE(Shot(3, 2, "c  ", second), 0);

  EXPECT_EQ(ListBytes(), " h1 , h2 \r\na,b\r\nc,d\r\n");
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(FilterScreenTest, EscInASettingsMenuKeepsTheSetting) {
  WriteList("n,c\r\n\"x, y\",z.\r\n");
  // The second visit to the menu ends with Esc and must leave the choice made in the first.
  keys.Press("1").Press(kEnter);  // Commas & Quotes stands highlighted
  keys.Press("1").Press(kEsc);
  keys.Press("3").Press(kEnter).Press("3").Press(kEsc);  // Strip Periods
  keys.Press(kF10).Press("x");
  EditFilterSettings(1, ".FLR");
  // Only the last two snapshots are searched; an earlier one could show the setting from before
  // the Esc.
  const int last = int(keys.snapshots.size()) - 1;
  EXPECT_GE(Shot(8, 61, "Commas & Quotes   ", last - 1), 0);
  EXPECT_GE(Shot(12, 61, "Strip Periods     ", last - 1), 0);
  // The quotes and the comma within them go from the first field, the period from the second.
  EXPECT_EQ(ListBytes(), "n,c\r\nx y,z\r\n");
}

TEST_F(FilterScreenTest, FieldsScreenFiltersThePickedFieldOnly) {
  WriteList("a,b\r\n-1-,-2-\r\n-3-\r\n");
  keys.Press(kDown).Press(kEnter);  // field 2
  keys.Press("4").Press(kEnter);    // Strip Hyphens
  keys.Press(kF8);
  keys.Press(kF10).Press("x");
  EditFilterSettings(2, ".FLF");
  const int sample = Shot(24, 14, "\u2524 Record: 2   \u251c");
  ASSERT_GE(sample, 0);
  // Field 1 keeps its hyphens and the plain colour, while the picked field is shown filtered and
  // highlighted.
  EXPECT_EQ(keys.Row(size_t(sample), 3, 2, 5), "-1- ");
  EXPECT_EQ(keys.Row(size_t(sample), 4, 2, 5), "2   ");
  EXPECT_EQ(keys.At(size_t(sample), 4, 2).attr, HighlightColour);
  EXPECT_EQ(keys.At(size_t(sample), 3, 2).attr, WindowText);
  // A record with fewer fields is made whole; it counts as changed.
  EXPECT_EQ(ListBytes(), "a,b\r\n-1-,2\r\n-3-,\r\n");
  // One record changes by losing its hyphens and the other by gaining its missing field.
  EXPECT_GE(Shot(10, 15, "Records Read : 3       Records Changed : 2 "), 0);
}

TEST_F(FilterScreenTest, EscInThePickerAndAListWithoutCrLfLeaveAtOnce) {
  WriteList("a,b\r\nc\r\n");
  keys.Press(kEsc);
  EditFilterSettings(2, ".FLF");
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_EQ(ListBytes(), "a,b\r\nc\r\n");

  WriteList("a,b");
  keys.Press(kEsc);  // leaves the help window
  // Without a CR-LF the settings never come up; only the help window has to be closed.
  EditFilterSettings(1, ".FLR");
  EXPECT_TRUE(Shown("No CR-LF in this list."));
  EXPECT_FALSE(Shown("1) Quotes"));
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_EQ(ListBytes(), "a,b");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(FilterScreenTest, SavedSettingsLoadBackWithTheirCodes) {
  WriteList("h\r\n 3 1/2 \r\n");
  keys.Press("2").Type("a").Press("5").Type("c");  // All, Convert 1/2 to .5
  keys.Press(kF6).Type("mine").Press(kEnter).Press(kEsc);
  EditFilterSettings(1, ".FLR");
  // The file holds one quoted line for each of the five settings, in menu order, with disabled
  // ones written out too.
  EXPECT_EQ(TempDir::Read(dir / "mine.FLR"),
            "\"*DISABLED*\"\r\n\"All\"\r\n\"*DISABLED*\"\r\n\"*DISABLED*\"\r\n"
            "\"Convert 1/2 to .5\"\r\n");

  // Snapshots of the first visit would also match, so they are dropped before the settings are
  // loaded.
  keys.snapshots.clear();
  keys.Press(kF5).Press(kEnter);  // the only settings file
  keys.Press(kF10).Press("x");
  EditFilterSettings(1, ".FLR");
  const int loaded = Shot(10, 61, "Strip All         ");
  ASSERT_GE(loaded, 0);
  EXPECT_EQ(keys.Row(size_t(loaded), 16, 61, 78), "Convert 1/2 to .5 ");
  EXPECT_EQ(keys.Row(size_t(loaded), 8, 61, 78), "*DISABLED*        ");
  // " 3 1/2 " first becomes "31/2", and then 1/2 turns into .5, giving 3.5.
  EXPECT_EQ(ListBytes(), "h\r\n3.5\r\n");  // blanks go before the halves are read
}

TEST_F(FilterScreenTest, AFileOfFourValuesLoadsWithHalvesOffAndOneOfUnknownTextsIsRefused) {
  TempDir::Write(dir / "bad.FLR",
                 "\"Quotes Only\"\r\n\"Sideways\"\r\n\"Strip Periods\"\r\n\"*DISABLED*\"\r\n");
  TempDir::Write(dir / "old.FLR",
                 "\"Quotes Only\"\r\n\"Both\"\r\n\"Strip Periods\"\r\n\"*DISABLED*\"\r\n");
  WriteList("h\r\n\" 1/2. \"\r\n");
  // The halves filter is switched on first, so that loading a file with only four values has to
  // switch it off again.
  keys.Press("5").Type("c");
  keys.Press(kF5).Press(kEnter).Press("x");  // bad.FLR, and its message
  const size_t refused = keys.snapshots.size();
  // bad.FLR stands first in the list of files, so Down is needed to reach old.FLR.
  keys.Press(kF5).Press(kDown).Press(kEnter).Press(kF10).Press("x");
  EditFilterSettings(1, ".FLR");
  EXPECT_TRUE(Shown("bad.FLR line 2: \"Sideways\" is no choice of the spaces filter"));
  EXPECT_EQ(keys.Row(refused, 8, 61, 78), "*DISABLED*        ");  // nothing of it taken
  const int loaded = Shot(8, 61, "Quotes Only       ");
  ASSERT_GE(loaded, 0);
  EXPECT_EQ(keys.Row(size_t(loaded), 16, 61, 78), "*DISABLED*        ");
  // With the halves filter still on, the record would not have stayed 1/2.
  EXPECT_EQ(ListBytes(), "h\r\n1/2\r\n");
}

TEST_F(FilterScreenTest, FilterMenuKeepsItsChoiceAndEachVisitStartsFromTheDefaults) {
  WriteList("h\r\n a \r\n");
  keys.Press(kEnter);                     // Records
  keys.Press("2").Type("l").Press(kEsc);  // Left, then Esc: nothing run
  keys.Press(kEnter);                     // Records again: defaults
  keys.Press(kF10).Press("x");            // a run with every filter off
  keys.Press(kEsc);                       // leaves the FILTER menu
  FilterOperation();
  // Had the Left setting survived from the first visit, this run would have removed the blank
  // before the a.
  EXPECT_EQ(ListBytes(), "h\r\n a \r\n");
  EXPECT_GE(Shot(10, 61, "Strip Left        "), 0);
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_EQ(ValueStackDepth(), 0);
}

}  // namespace
}  // namespace tabrook
