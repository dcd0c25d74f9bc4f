#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/scripted_console.h"
#include "screen/primitives.h"
#include "test_support.h"

namespace tabrook {
namespace {

TEST(Utf8Text, ValidityOfWholeTextsAndOfHeads) {
  struct Case {
    std::string text;
    bool valid, head;
  } cases[] = {
      {"plain", true, true},
      {"Z\xC3\xBCrich", true, true},
      {"\xE6\x9D\xB1\xE4\xBA\xAC", true, true},  // 東京
      {"\xE6\x9D\xB1\xE4\xBA", false, true},     // cut by the end: a head
      {"\x81Zurich", false, false},              // a code page 437 byte
      {"\xC0\xAF", false, false},                // overlong
      {"\xED\xA0\x80", false, false},            // surrogate
      {"\xF4\x90\x80\x80", false, false},        // past U+10FFFF
      {"\xE6\x9D"
       "a",
       false, false},  // broken in the middle
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValidUtf8(c.text), c.valid) << c.text;
    EXPECT_EQ(ValidUtf8Head(c.text), c.head) << c.text;
  }
}

TEST(Utf8Text, CutsFallBeforeACharacterNeverInsideIt) {
  const std::string tokyo = "\xE6\x9D\xB1\xE4\xBA\xAC";  // two characters of 3 bytes
  const size_t expected[] = {0, 0, 0, 3, 3, 3, 6, 6};
  for (size_t width = 0; width < 8; ++width) {
    EXPECT_EQ(Utf8CutLength(tokyo, width), expected[width]) << width;
    EXPECT_TRUE(ValidUtf8(tokyo.substr(0, Utf8CutLength(tokyo, width))));
  }
  // Bytes that are no UTF-8 are cut anywhere, as bytes.
  EXPECT_EQ(Utf8CutLength("ab\x81\x81", 3), 3u);
  EXPECT_EQ(Utf8PreviousStart("a\xC3\xBC", 3), 1u);
  EXPECT_EQ(Utf8PreviousStart("a\x81", 2), 1u);
  EXPECT_EQ(Utf8NextStart("\xE6\x9D\xB1z", 0), 3u);
}

TEST(Utf8Text, WideCharactersOfEastAsianScriptsTakeTwoCells) {
  EXPECT_EQ(CellWidth(U'a'), 1);
  EXPECT_EQ(CellWidth(U'\u00FC'), 1);  // ü
  EXPECT_EQ(CellWidth(U'\u0416'), 1);  // Ж
  EXPECT_EQ(CellWidth(U'\u6771'), 2);  // 東
  EXPECT_EQ(CellWidth(U'\uAC00'), 2);  // a Hangul syllable
  EXPECT_EQ(CellWidth(U'\uFF21'), 2);  // fullwidth A
  EXPECT_EQ(CellWidth(U'\U0001F600'), 2);
  EXPECT_TRUE(IsCombiningMark(U'\u0301'));
  EXPECT_FALSE(IsCombiningMark(U'\u00E9'));
}

using CellTextTest = ScreenTest;

TEST_F(CellTextTest, Utf8TextTakesOneCellPerCharacterAndTwoForAWideOne) {
  SetListTextForm(TextForm::kUtf8);
  // "José Αθηνά Жуков 東京|": 20 characters in 22 cells.
  const std::string text =
      "Jos\xC3\xA9 \xCE\x91\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xAC \xD0\x96\xD1\x83\xD0\xBA\xD0\xBE"
      "\xD0\xB2 \xE6\x9D\xB1\xE4\xBA\xAC|";
  EXPECT_EQ(PrintText(text, 5, 10, 7), 22);
  EXPECT_EQ(RowText(5, 10, 31),
            "Jos\xC3\xA9 \xCE\x91\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xAC "
            "\xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2 \xE6\x9D\xB1\xE4\xBA\xAC|");
  EXPECT_EQ(VideoMemory()[CellIndex(5, 13)].code, U'\u00E9');
  EXPECT_EQ(VideoMemory()[CellIndex(5, 27)].code, U'\u6771');
  EXPECT_EQ(VideoMemory()[CellIndex(5, 28)].code, kWideTailCell);
  EXPECT_EQ(CharAt(5, 31), '|');  // the layout does not shift
  // In a field of 4 cells a wide character that would not fit is left out.
  PrintTextIn("ab\xE6\x9D\xB1\xE4\xBA\xAC", 6, 1, 5, 7);
  EXPECT_EQ(RowText(6, 1, 6), "ab\xE6\x9D\xB1  ");
  // Writing over one half of a wide character leaves a blank, not half.
  PrintAt("x", 5, 28, 7);
  EXPECT_EQ(RowText(5, 27, 28), " x");
}

TEST_F(CellTextTest, ByteColumnsKeepACellPerByteWithTheContinuationMark) {
  SetListTextForm(TextForm::kUtf8);
  const std::string text = "Z\xC3\xBCr\xE6\x9D\xB1.";
  PrintBytesOfText(text, 0, 80, 3, 1, 7);
  EXPECT_EQ(RowText(3, 1, 8), "Z\xC3\xBC\xC2\xB7r\xE6\x9D\xB1\xC2\xB7.");
  EXPECT_EQ(VideoMemory()[CellIndex(3, 3)].code, kContinuationCell);
  EXPECT_EQ(VideoMemory()[CellIndex(3, 6)].code, kWideTailCell);
  EXPECT_EQ(VideoMemory()[CellIndex(3, 7)].code, kContinuationCell);
  EXPECT_EQ(CharAt(3, 8), '.');
  // A view that begins inside a character and ends inside another: a wide
  // one without room for its right half shows as a mark.
  PrintBytesOfText(text, 2, 4, 4, 1, 7);
  EXPECT_EQ(RowText(4, 1, 4), "\xC2\xB7r\xE6\x9D\xB1");
  PrintBytesOfText(text, 2, 3, 4, 1, 7);
  EXPECT_EQ(RowText(4, 1, 3), "\xC2\xB7r\xC2\xB7");
  PrintBytesOfText(text, 5, 2, 5, 1, 7);  // from the second byte of 東
  EXPECT_EQ(VideoMemory()[CellIndex(5, 1)].code, kContinuationCell);
}

TEST_F(CellTextTest, BytesFormAndBrokenUtf8KeepTheirGlyphs) {
  PrintText("K\xC3\xB6ln", 2, 1, 7);  // a list of code page 437 bytes
  EXPECT_EQ(RowText(2, 1, 5), "K\xE2\x94\x9C\xE2\x95\xA2ln");
  SetListTextForm(TextForm::kUtf8);
  PrintText("K\x94ln", 3, 1, 7);  // a byte past the probe that is no UTF-8
  EXPECT_EQ(RowText(3, 1, 4), "K\xC3\xB6ln");
}

TEST_F(CellTextTest, TypedCharactersComeAsBytesOfTheFormAsked) {
  console.Type("\xC3\xBC\xE6\x9D\xB1z");  // ü 東 z
  EXPECT_EQ(WaitKey(), "\x81");           // code page 437 has ü, not 東: refused
  EXPECT_EQ(WaitKey(), "z");
  console.SetCharacterKeys(true);
  console.Type("\xC3\xBC\xE6\x9D\xB1");
  EXPECT_EQ(WaitKey(), "\xC3\xBC");
  EXPECT_EQ(WaitKey(), "\xE6\x9D\xB1");
}

}  // namespace
}  // namespace tabrook
