/*
 * Checks how the command tail becomes settings. ParseOptions is tested through the Options value
 * it returns: defaults, numbers, flags and requests for help. ApplyStartupSettings is tested
 * through the global variables that it sets from the same kind of arguments.
 */
#include "control/options.h"

#include <gtest/gtest.h>

#include <ostream>

#include "control/program.h"
#include "globals/globals.h"

namespace tabrook {
namespace {

TEST(Options, EmptyCommandTailGivesDefaults) {
  const Options o = ParseOptions({});
  EXPECT_FALSE(o.usage);
  EXPECT_FALSE(o.colour);
  EXPECT_FALSE(o.quick);
  EXPECT_EQ(o.printer_port, 1);
  EXPECT_EQ(o.carriage_width, 80);
  EXPECT_EQ(o.read_ahead, 512);
  EXPECT_FALSE(o.no_header_menu);
  EXPECT_FALSE(o.offer_backup);
  EXPECT_FALSE(o.save_header);
  EXPECT_FALSE(o.grow);
  EXPECT_FALSE(o.snow_check);
}

struct NumberCase {
  // Passed as one single argument, even where it holds spaces or several options, as "/P3 /P2"
  // does.
  const char* args;
  int port, width, read_ahead;
};

// GoogleTest finds this overload by the parameter's type and uses it to name the case in its
// output; without it the struct would be printed as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.args << '"';
}

class OptionNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(OptionNumbers, AreReadByTheirRules) {
  const NumberCase& c = GetParam();
  const Options o = ParseOptions({c.args});
  EXPECT_EQ(o.printer_port, c.port) << c.args;
  EXPECT_EQ(o.carriage_width, c.width) << c.args;
  EXPECT_EQ(o.read_ahead, c.read_ahead) << c.args;
}

// A bad number is not treated alike everywhere: /P without a usable number gives port 0, not the
// default 1, while /W and /B fall back to 80 and 512. /B102400 comes out as 1024. Digits are read
// up to the first other character, so "/W 12x" gives 12.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionNumbers,
    ::testing::Values(NumberCase{"/p2/c", 2, 80, 512}, NumberCase{"/P", 0, 80, 512},
                      NumberCase{"/PX", 0, 80, 512}, NumberCase{"/W0", 1, 80, 512},
                      NumberCase{"/W-5", 1, 80, 512}, NumberCase{"/W132", 1, 132, 512},
                      NumberCase{"/W 132", 1, 132, 512}, NumberCase{"/B1024", 1, 80, 1024},
                      NumberCase{"/B102400", 1, 80, 1024}, NumberCase{"/B0", 1, 80, 512},
                      NumberCase{"/B-7", 1, 80, 512}, NumberCase{"/BX", 1, 80, 512},
                      // Only the first occurrence counts; halves round to even.
                      NumberCase{"/P3 /P2", 3, 80, 512}, NumberCase{"/W80.5", 1, 80, 512},
                      NumberCase{"/W81.5", 1, 82, 512}, NumberCase{"/W 12x", 1, 12, 512}));

TEST(Options, FlagsAreFoundAnywhereInEitherCase) {
  // Eight flags in six arguments: some share an argument, and the first follows a stray letter.
  const Options o = ParseOptions({"x/c/g", "/r", "/K/d", "/i", "/s", "/q"});
  EXPECT_TRUE(o.colour && o.grow && o.no_header_menu && o.offer_backup && o.save_header &&
              o.graphics_printer && o.snow_check && o.quick);
}

TEST(Options, QuestionMarkAnywhereAsksForUsage) {
  // The question mark counts even when it is attached to another option.
  EXPECT_TRUE(ParseOptions({"/C", "/G?"}).usage);
  EXPECT_TRUE(ParseOptions({"--help"}).usage);
  EXPECT_TRUE(ParseOptions({"-h"}).usage);
  EXPECT_TRUE(ParseOptions({"--version"}).version);
  EXPECT_FALSE(ParseOptions({"/C"}).usage);
}

TEST(Options, UsageTextLinesStandAsDefined) {
  const std::string text = UsageText();
  // The blank lines around the headings are part of the compared text, so a change of layout fails
  // as well as a change of wording.
  EXPECT_NE(text.find("\n\n START-UP OPERATION\n     /R  - Disable Header Record Menu\n"),
            std::string::npos);
  EXPECT_NE(text.find("     /Wn - Select Carriage Width of Printer in Verify/Print Bad (default "
                      "80)\n\n READ-AHEAD RECORD BUFFERING\n     /Bn - Bytes to read-ahead during "
                      "file operations (default 512)\n"),
            std::string::npos);
}

TEST(StartupSettings, ColourSchemeFollowsC) {
  ApplyStartupSettings({"/C"});
  EXPECT_TRUE(ColourDisplay);
  // An attribute is foreground plus 16 times background: 15 + 16 * 1 = 31. The highlight swaps the
  // two: 1 + 16 * 15 = 241.
  EXPECT_EQ(WindowText, 31);
  EXPECT_EQ(WindowFg, 15);
  EXPECT_EQ(WindowBg, 1);
  EXPECT_EQ(ShadowMode, -2);
  EXPECT_EQ(HighlightColour, 241);
  // The second call follows a colour start on purpose: without /C the globals must be set back,
  // not just left alone.
  ApplyStartupSettings({});
  EXPECT_FALSE(ColourDisplay);
  EXPECT_EQ(WindowText, 15);
  EXPECT_EQ(WindowBg, 0);
  EXPECT_EQ(ShadowMode, 0);
  EXPECT_EQ(StartDir.back(), '/');
  EXPECT_NE(HelpPath.find("TABROK.HLP"), std::string::npos);
  EXPECT_EQ(HelpTag, "MAIN");
}

}  // namespace
}  // namespace tabrook
