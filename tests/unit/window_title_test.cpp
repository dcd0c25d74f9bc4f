/*
 * Checks the bytes sent as a window title and the control strings put around them, so that a file
 * name cannot act as a terminal command.
 */
#include "platform/window_title.h"

#include <gtest/gtest.h>

#include <string>

namespace tabrook {
namespace {

// Control bytes become "?" one for one. U+009B is valid UTF-8 but still a control, so its two
// bytes are shown as two glyphs instead.
TEST(WindowTitle, TextCanNeverSendTheTerminalASequence) {
  const struct {
    const char* what;
    std::string text;
    bool utf8;
    std::string bytes;
  } cases[] = {
      {"plain", "names.txt - Tabrook - MAIN", true, "names.txt - Tabrook - MAIN"},
      {"UTF-8 name", "Z\xC3\xBCrich.txt", true, "Z\xC3\xBCrich.txt"},
      {"escape and bell in a name", "a\x1b]2;x\x07.txt", true, "a?]2;x?.txt"},
      {"C1 control",
       "a\xC2\x9B"
       "1m",
       true,
       "a\xE2\x94\xAC\xC2\xA2"
       "1m"},  // CP437 glyphs
      {"not UTF-8: CP437 glyphs", "caf\x82", true, "caf\xC3\xA9"},
      {"not a UTF-8 locale", "Z\xC3\xBCrich", false, "Z??rich"},
      {"delete", "a\x7f", true, "a?"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowTitleBytes(c.text, c.utf8), c.bytes) << c.what;
}

// Start and end strings that are passed in take the place of the built-in ones, while saving and
// restoring the old title stays the same.
TEST(WindowTitle, SetWhereTheTerminalSaysHowAndTheUsersTitleKept) {
  const WindowTitleControl xterm = WindowTitleControlFor(true, "", "");
  EXPECT_EQ(xterm.save + xterm.start + "t" + xterm.end, "\x1b[22;2t\x1b]2;t\x07");
  EXPECT_EQ(xterm.restore, "\x1b[23;2t");
  const WindowTitleControl status = WindowTitleControlFor(false, "\x1b]0;", "\x07");
  EXPECT_EQ(status.start + "t" + status.end, "\x1b]0;t\x07");
  EXPECT_EQ(status.restore, "\x1b[23;2t");
  EXPECT_FALSE(WindowTitleControlFor(false, "", "").usable());  // the Linux console
}

}  // namespace
}  // namespace tabrook
