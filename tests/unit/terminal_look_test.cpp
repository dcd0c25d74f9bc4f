#include "platform/terminal_look.h"

#include <gtest/gtest.h>

#include <vector>

namespace tabrook {
namespace {

// PC colours have blue in bit 0 and red in bit 2, terminals the reverse, so those bits swap while
// green and bright stay: 1 becomes 4, 6 becomes 3, 12 becomes 9.
TEST(TerminalLook, PcColoursMapInPcOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(TerminalColour(c), expected[c]) << c;
}

struct LookCase {
  // An int, because a uint8_t would print as a character in the failure message.
  int attr;
  ColourDepth depth;
  CellLook look;  // fg, bg, bold, reverse, blank
};

// The high four bits are the background, the low four the foreground: 0x1F is 15 on 1, and 1 maps
// to 4. Blank depends on the PC colours before mapping: 0x99 is blank, 0x91 is not, though both of
// its colours map to 4. A blank cell still gets a foreground unlike its background, as 0 on 7 for
// 0x77.
TEST(TerminalLook, AttributesOnEachKindOfTerminal) {
  using enum ColourDepth;
  const std::vector<LookCase> cases = {
      // 16 colours: bright colours are colours, bit 7 a bright background.
      {0x1F, kSixteen, {15, 4, false, false, false}},
      {0xF4, kSixteen, {1, 15, false, false, false}},
      {0x08, kSixteen, {8, 0, false, false, false}},
      {0x9E, kSixteen, {11, 12, false, false, false}},
      {0x77, kSixteen, {0, 7, false, false, true}},
      // 8 colours: bright foregrounds bold, bright backgrounds dark.
      {0x1F, kEight, {7, 4, true, false, false}},
      {0xF4, kEight, {1, 7, false, false, false}},
      {0x08, kEight, {0, 0, true, false, false}},  // dark grey stays visible
      {0x91, kEight, {4, 4, true, false, false}},  // blue on bright blue stays readable
      {0x99, kEight, {7, 4, false, false, true}},
      {0x00, kEight, {7, 0, false, false, true}},
      // No colours: lighter backgrounds reversed, bright foregrounds bold.
      {0x70, kNone, {7, 0, false, true, false}},
      {0x07, kNone, {7, 0, false, false, false}},
      {0x0F, kNone, {7, 0, true, false, false}},
      {0x1F, kNone, {7, 0, true, false, false}},
      {0x78, kNone, {7, 0, true, true, false}},
      {0xF0, kNone, {7, 0, false, true, false}},
      {0x00, kNone, {7, 0, false, false, true}},
  };
  for (const LookCase& c : cases)
    EXPECT_EQ(LookOfAttribute(uint8_t(c.attr), c.depth), c.look)
        << "attribute " << c.attr << " depth " << int(c.depth);
}

TEST(TerminalLook, AsciiStandInsArePrintableAndKeepAscii) {
  // The counter is an int because a uint8_t would wrap at 255 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    const char c = AsciiApproximation(uint8_t(b));
    EXPECT_TRUE(c >= 32 && c < 127) << b;
    if (b >= 32 && b < 127) {
      EXPECT_EQ(c, char(b));
    }
  }
  EXPECT_EQ(AsciiApproximation(0x82), 'e');  // é
  EXPECT_EQ(AsciiApproximation(0x9A), 'U');  // Ü
  EXPECT_EQ(AsciiApproximation(0xC4), '-');
  EXPECT_EQ(AsciiApproximation(0xBA), '|');
  EXPECT_EQ(AsciiApproximation(0xC9), '+');
  EXPECT_EQ(AsciiApproximation(0xDB), '#');
  EXPECT_EQ(AsciiApproximation(0xFF), ' ');
}

// The letters are those of the VT100 line-drawing set. A result of 0 means there is none and
// differs from the character '0', which stands for the full block.
TEST(TerminalLook, LineDrawingLettersForBoxesAndBlocks) {
  EXPECT_EQ(LineDrawingLetter(0xC4), 'q');  // single and double lines alike
  EXPECT_EQ(LineDrawingLetter(0xCD), 'q');
  EXPECT_EQ(LineDrawingLetter(0xB3), 'x');
  EXPECT_EQ(LineDrawingLetter(0xC9), 'l');
  EXPECT_EQ(LineDrawingLetter(0xD9), 'j');
  EXPECT_EQ(LineDrawingLetter(0xC5), 'n');
  EXPECT_EQ(LineDrawingLetter(0xDB), '0');
  EXPECT_EQ(LineDrawingLetter(0xB1), 'a');
  EXPECT_EQ(LineDrawingLetter(0x19), '.');
  EXPECT_EQ(LineDrawingLetter('A'), 0);
  EXPECT_EQ(LineDrawingLetter(0), 0);
  EXPECT_EQ(LineDrawingLetter(0x82), 0);
}

}  // namespace
}  // namespace tabrook
