// Lists in UTF-8 in a UTF-8 locale: the text form decided from the list,
// the screens showing its characters at their cells, typed text matching
// it, and widths that never cut a character in two.

#include <string>
#include <vector>

#include "convert/to_delimited_screen.h"
#include "convert/to_fixed_run.h"
#include "convert/translate_screen.h"
#include "globals/globals.h"
#include "lists/header_record.h"
#include "lists/list_text_form.h"
#include "operation_screen_fixture.h"
#include "platform/text_locale.h"
#include "platform/utf8_text.h"
#include "tools/file_viewer.h"

namespace tabrook {
namespace {

// "José Müller", a Greek, a Cyrillic and an East Asian name of two wide
// characters.
const std::string kJose = "Jos\xC3\xA9 M\xC3\xBCller",
                  kGreek = "\xCE\x91\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xAC",
                  kCyrillic = "\xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2",
                  kTokyo = "\xE6\x9D\xB1\xE4\xBA\xAC", kZurich = "Z\xC3\xBCrich";
const std::string kNames = kJose + "," + kGreek + "," + kCyrillic + "," + kTokyo;
const std::string kMark = "\xC2\xB7";  // the continuation mark

class Utf8ListTest : public OperationScreenTest {
 protected:
  // The list written and chosen, in a UTF-8 locale or not.
  void Choose(const std::string& bytes, bool utf8_locale = true) {
    WriteList(bytes);
    SetLocaleIsUtf8(utf8_locale);
    DecideListTextForm();
  }
  char32_t CodeAt(size_t shot, int row, int col) const { return keys.At(shot, row, col).code; }
};

TEST_F(Utf8ListTest, TheTextFormIsDecidedOnceFromTheFirst64KiB) {
  const std::string ascii(kTextFormProbeBytes - 1, 'a');
  struct Case {
    const char* what;
    std::string bytes;
    bool utf8_locale;
    TextForm form;
  } cases[] = {
      {"UTF-8 in a UTF-8 locale", kNames + "\r\n", true, TextForm::kUtf8},
      {"the same list in the C locale", kNames + "\r\n", false, TextForm::kBytes},
      {"code page 437 bytes", "K\x94ln\r\n", true, TextForm::kBytes},
      {"nothing above 127", "Koeln\r\n", true, TextForm::kBytes},
      {"valid up to 64 KiB, broken after", kZurich + ascii + "\x94", true, TextForm::kUtf8},
      {"a character cut by the 64 KiB end", ascii + kTokyo, true, TextForm::kUtf8},
      {"broken in a short list", kZurich + "\x94", true, TextForm::kBytes},
      {"an empty list", "", true, TextForm::kBytes},
  };
  for (const Case& c : cases) {
    Choose(c.bytes, c.utf8_locale);
    EXPECT_EQ(ListTextForm(), c.form) << c.what;
  }
}

TEST_F(Utf8ListTest, TheSampleShowsEveryScriptAtItsCellsAndATypedReplacementMatches) {
  const std::string long_field = std::string(37, 'a') + "\xC3\xBC";  // ü would be bytes 38-39
  for (bool utf8_locale : {true, false}) {
    keys.snapshots.clear();
    Choose(kNames + "," + long_field + "\r\n" + kZurich + ",x,y,z,w\r\n", utf8_locale);
    keys.Type(kZurich).Press(kEnter).Type("Zurich").Press(kF10).Press("x");
    TranslateScreen(TranslateMode::kRecords);
    if (!utf8_locale) {
      // Typed ü becomes the code page 437 byte, which the list does not hold.
      EXPECT_EQ(ListBytes(), kNames + "," + long_field + "\r\n" + kZurich + ",x,y,z,w\r\n");
      continue;
    }
    EXPECT_EQ(ListBytes(), kNames + "," + long_field + "\r\nZurich,x,y,z,w\r\n");
    // The sample, record 1, in the field column from column 2.
    EXPECT_EQ(keys.Row(0, 3, 2, 13), kJose + " ");
    EXPECT_EQ(keys.Row(0, 4, 2, 7), kGreek + " ");
    EXPECT_EQ(keys.Row(0, 5, 2, 7), kCyrillic + " ");
    EXPECT_EQ(keys.Row(0, 6, 2, 6), kTokyo + " ");
    EXPECT_EQ(CodeAt(0, 6, 2), U'\u6771');
    EXPECT_EQ(CodeAt(0, 6, 3), kWideTailCell);
    EXPECT_EQ(CodeAt(0, 6, 4), U'\u4EAC');
    // 38 bytes of column: the ü that would be cut is left out whole.
    EXPECT_EQ(keys.Row(0, 7, 2, 39), std::string(37, 'a') + " ");
    EXPECT_EQ(keys.Row(0, 7, 40, 40), "\xE2\x94\x82");  // the divider stands where it was
    // The typed search text shows as it was typed.
    EXPECT_TRUE(Shown(kZurich));
  }
  Balanced();
}

TEST_F(Utf8ListTest, TheHeaderWindowShowsCharactersAndCutsBeforeOne) {
  Choose(kNames + "\r\n1,2,3,4\r\n");
  keys.Press(kEsc);
  EXPECT_EQ(AnalyseHeader(), -1);
  EXPECT_EQ(keys.Row(0, 5, 6, 34), kNames + " ");  // 42 bytes in 28 cells
  keys.snapshots.clear();
  Choose(std::string(71, 'a') + "\xC3\xBC,b\r\n");  // ü would be bytes 72-73
  keys.Press(kEsc);
  EXPECT_EQ(AnalyseHeader(), -1);
  EXPECT_EQ(keys.Row(0, 5, 6, 77), std::string(71, 'a') + " ");
}

TEST_F(Utf8ListTest, TheViewerShowsCharactersAndMarksWhatGoesOnPastItsWidth) {
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += "\xE6\x9D\xB1";  // 80 cells of text
  Choose(kNames + "\r\n" + wide + "\r\n");
  keys.Press(kEsc);
  ViewFile(List());
  EXPECT_EQ(keys.Row(0, 4, 5, 33), kNames + " ");
  EXPECT_EQ(keys.Row(0, 5, 5, 74), wide.substr(0, 35 * 3));  // 35 characters in 70 cells
  EXPECT_EQ(keys.Row(0, 5, 75, 75), "\xE2\x96\xBA");         // more to the right
  EXPECT_EQ(keys.Row(0, 4, 75, 75), " ");
}

TEST_F(Utf8ListTest, TheRulerOfAFixedListKeepsACellForEveryByte) {
  // Z ü r i c h _ _ 東 京: 15 bytes; fields at bytes 1-7 and 10-15.
  Choose(kZurich + "  " + kTokyo + "\r\nZurich   Rome  \r\n");
  const std::string right = ExtendedKey(key::kRight);
  keys.Press(kEnter).Press(kEnter);  // Needed; start at 1
  for (int i = 0; i < 6; ++i) keys.Press(right);
  keys.Press(kEnter);  // end at 7
  for (int i = 0; i < 3; ++i) keys.Press(right);
  keys.Press(kEnter);  // start at 10
  for (int i = 0; i < 5; ++i) keys.Press(right);
  keys.Press(kEnter).Press(kF10).Press("x");  // end at 15
  ConvertFixed();
  EXPECT_EQ(ListBytes(), kZurich + "," + kTokyo + "\r\nZurich,Rome\r\n");

  const size_t last = keys.snapshots.size() - 2;  // the ruler before F10
  EXPECT_EQ(keys.Row(last, 10, 5, 19),
            "Z\xC3\xBC" + kMark + "rich  \xE6\x9D\xB1" + kMark + "\xE4\xBA\xAC" + kMark);
  EXPECT_EQ(CodeAt(last, 10, 7), kContinuationCell);
  EXPECT_EQ(CodeAt(last, 10, 15), kWideTailCell);
  EXPECT_EQ(CodeAt(last, 10, 16), kContinuationCell);
  // The marks stand at the byte columns 1, 7, 10 and 15.
  EXPECT_EQ(keys.Row(last, 11, 5, 19), "\u25ba     \u25c4  \u25ba    \u25c4");
  EXPECT_EQ(keys.Row(last, 8, 6, 15), " Col: 15  ");
  Balanced();
}

TEST_F(Utf8ListTest, AWidthThatWouldCutACharacterCutsBeforeItAndSaysSo) {
  for (bool utf8_locale : {true, false}) {
    keys.snapshots.clear();
    Choose(kTokyo + ",ab\r\nxy,cd\r\n" + kTokyo + "," + kTokyo + "\r\n", utf8_locale);
    keys.Press("x");                   // FINISHED
    if (utf8_locale) keys.Press("x");  // the count
    ASSERT_EQ(ConvertToFixed(std::vector<int>{4, 2}, true), RunOutcome::kFinished);
    if (utf8_locale) {
      EXPECT_EQ(ListBytes(), "\xE6\x9D\xB1 ab\r\nxy  cd\r\n\xE6\x9D\xB1   \r\n");
      EXPECT_TRUE(Shown("Fields cut before a UTF-8 character: 3"));
    } else {  // bytes, as ever
      EXPECT_EQ(ListBytes(),
                "\xE6\x9D\xB1\xE4"
                "ab\r\nxy  cd\r\n\xE6\x9D\xB1\xE4\xE6\x9D\r\n");
      EXPECT_FALSE(Shown("Fields cut before"));
    }
    EXPECT_EQ(ValidUtf8(ListBytes()), utf8_locale);
  }
  Balanced();
}

}  // namespace
}  // namespace tabrook
