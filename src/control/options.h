#pragma once
// The command line: options found anywhere in the upper-cased command tail.

#include <string>
#include <vector>

namespace tabrook {

// The option text: the arguments joined by blanks, upper-cased.
std::string OptionText(const std::vector<std::string>& args);

// Position of the first occurrence of a two-character option, or -1.
int FindOption(const std::string& text, const char* option);
bool HasOption(const std::string& text, const char* option);

// Reads a number from the text: leading blanks skipped, an optional sign,
// digits and an optional fraction; 0 when none is found. Rounded to the
// nearest integer, halves to the even neighbour.
long long ReadOptionNumber(const std::string& text);

// The number after an option at position pos, read from at most `width`
// characters (-1: the rest of the text).
long long OptionNumber(const std::string& text, int pos, int width);

// What the option text asks for, before the screen is touched.
struct Options {
  bool usage = false;             // "?" anywhere: the usage text only
  bool version = false;           // --version
  bool quick = false;             // /Q: no opening screen
  bool colour = false;            // /C
  bool grow = false;              // /G
  bool snow_check = false;        // /S
  bool no_header_menu = false;    // /R
  bool offer_backup = false;      // /K
  bool save_header = false;       // /D
  bool graphics_printer = false;  // /I
  int printer_port = 1;
  int carriage_width = 80;
  int read_ahead = 512;
};

Options ParseOptions(const std::vector<std::string>& args);

// The usage text, one line after another, each ending in '\n'.
std::string UsageText();

}  // namespace tabrook
