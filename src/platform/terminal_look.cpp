#include "platform/terminal_look.h"

#include <array>
#include <cstddef>

namespace tabrook {

namespace {

// Brightness of the PC's 16 colours (299 R + 587 G + 114 B of the PC
// palette), to tell which of two colours is lighter.
constexpr std::array<int, 16> kLuminance = {0,      19380,  99790,  119170, 50830,  70210,
                                            100725, 170000, 85000,  104380, 184790, 204170,
                                            135830, 155210, 235620, 255000};

// The ASCII stand-ins, 32 bytes a row.
constexpr char kAscii[] =
    " oo*****#o#mfdd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";
static_assert(sizeof kAscii == 257);

}  // namespace

int TerminalColour(int pc_colour) {
  static constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (pc_colour & 8) | kOrder[pc_colour & 7];
}

CellLook LookOfAttribute(uint8_t attr, ColourDepth depth) {
  const int pc_fg = attr & 15;
  const int pc_bg = (attr >> 4) & 15;  // bit 7 is the bright background
  CellLook look;
  look.blank = pc_fg == pc_bg;
  switch (depth) {
    case ColourDepth::kSixteen:
      look.fg = TerminalColour(pc_fg);
      look.bg = TerminalColour(pc_bg);
      break;
    case ColourDepth::kEight:
      look.fg = TerminalColour(pc_fg & 7);
      look.bg = TerminalColour(pc_bg & 7);
      look.bold = (pc_fg & 8) != 0;
      // A bright background shows as its dark colour; text of that same
      // colour is made bright so that it stays readable.
      if (!look.blank && look.fg == look.bg) look.bold = true;
      break;
    case ColourDepth::kNone:
      look.fg = 7;
      look.bg = 0;
      look.reverse = kLuminance[std::size_t(pc_bg)] > kLuminance[std::size_t(pc_fg)];
      look.bold = (pc_fg & 8) != 0;
      break;
  }
  if (look.blank) {
    // Any foreground does; one often in use saves a colour pair.
    look.fg = look.bg == 7 ? 0 : 7;
    look.bold = false;
    look.reverse = false;
    if (depth == ColourDepth::kNone) look.bg = 0;
  }
  return look;
}

char AsciiApproximation(uint8_t byte) {
  return kAscii[byte];
}

char LineDrawingLetter(uint8_t byte) {
  // VT100 line-drawing letters and the code page 437 glyphs they stand for
  // (double lines as single ones).
  static constexpr struct {
    char letter;
    const char* glyphs;
  } kLetters[] = {
      {'x', "\xB3\xBA"},
      {'q', "\xC4\xCD"},
      {'l', "\xDA\xC9\xD5\xD6"},
      {'k', "\xBF\xBB\xB8\xB7"},
      {'m', "\xC0\xC8\xD4\xD3"},
      {'j', "\xD9\xBC\xBE\xBD"},
      {'t', "\xC3\xCC\xC6\xC7"},
      {'u', "\xB4\xB9\xB5\xB6"},
      {'w', "\xC2\xCB\xD1\xD2"},
      {'v', "\xC1\xCA\xCF\xD0"},
      {'n', "\xC5\xCE\xD7\xD8"},
      {'a', "\xB0\xB1\xB2"},
      {'0', "\xDB\xDC\xDD\xDE\xDF\xFE"},
      {'~', "\x07\xF9\xFA"},
      {'f', "\xF8"},
      {'g', "\xF1"},
      {'y', "\xF3"},
      {'z', "\xF2"},
      {'{', "\xE3"},
      {'}', "\x9C"},
      {'`', "\x04"},
      {'-', "\x18\x1E"},
      {'.', "\x19\x1F"},
      {'+', "\x10\x1A"},
      {',', "\x11\x1B"},
  };
  if (byte == 0) return 0;
  for (const auto& entry : kLetters)
    for (const char* g = entry.glyphs; *g; ++g)
      if (uint8_t(*g) == byte) return entry.letter;
  return 0;
}

}  // namespace tabrook
