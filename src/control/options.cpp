/*
 * Turns the command line into an Options record and holds the usage text. ParseOptions matches the
 * long options against whole arguments, then joins and upper-cases the arguments and searches that
 * text for the two-character options. Numbers are read from the text right behind an option, and
 * unusable buffer sizes and widths leave the defaults standing.
 */
#include "control/options.h"

#include <cctype>

#include "screen/primitives.h"

namespace tabrook {

std::string OptionText(const std::vector<std::string>& args) {
  std::string text;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) text += ' ';
    text += args[i];
  }
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// Case matters here: `text` is expected to come from OptionText, so `option` must be in capitals.
int FindOption(const std::string& text, const char* option) {
  const size_t pos = text.find(option);
  return pos == std::string::npos ? -1 : int(pos);
}

bool HasOption(const std::string& text, const char* option) {
  return FindOption(text, option) >= 0;
}

long long ReadOptionNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  while (i < text.size() && std::isdigit((unsigned char)text[i])) ++i, digits = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit((unsigned char)text[i])) ++i, digits = true;
  }
  // Without a digit, as in "-" or ".", std::stod would throw.
  if (!digits) return 0;
  const double value = std::stod(text.substr(start, i - start));
  // Limited before rounding, so the result also fits the int that ParseOptions casts it to.
  if (value > 1e9) return 1000000000;
  if (value < -1e9) return -1000000000;
  // 2.5 gives 2 and 3.5 gives 4.
  return RoundHalfEven(value);
}

long long OptionNumber(const std::string& text, int pos, int width) {
  // Skips the two characters of the option itself; an option at the very end of the text has no
  // number and gives 0.
  const size_t from = size_t(pos) + 2;
  if (from >= text.size()) return 0;
  return ReadOptionNumber(width < 0 ? text.substr(from) : text.substr(from, size_t(width)));
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (const std::string& a : args) {
    // Compared before upper-casing, so these must be typed in lower case.
    if (a == "--help" || a == "-h") o.usage = true;
    if (a == "--version") o.version = true;
  }
  const std::string text = OptionText(args);
  if (HasOption(text, "?")) o.usage = true;
  o.snow_check = HasOption(text, "/S");
  o.no_header_menu = HasOption(text, "/R");
  o.colour = HasOption(text, "/C");
  o.grow = HasOption(text, "/G");
  o.quick = HasOption(text, "/Q");
  // One character is read, so "/P25" gives 2, and "/P" without a digit gives 0, not the default 1.
  if (int p = FindOption(text, "/P"); p >= 0) o.printer_port = int(OptionNumber(text, p, 1));
  o.graphics_printer = HasOption(text, "/I");
  o.save_header = HasOption(text, "/D");
  // A buffer needs at least one byte: smaller values keep the default.
  if (int p = FindOption(text, "/B"); p >= 0) {
    // Four characters at most: "/B20480" is read as 2048.
    const long long bytes = OptionNumber(text, p, 4);
    if (bytes >= 1) o.read_ahead = int(bytes);
  }
  o.offer_backup = HasOption(text, "/K");
  if (int p = FindOption(text, "/W"); p >= 0) {
    // Reads as far as the number goes: "/W132 /Q" gives 132, while "/W40000" is over the limit and
    // leaves 80.
    const long long width = OptionNumber(text, p, -1);
    if (width > 0 && width <= 32767) o.carriage_width = int(width);
  }
  return o;
}

std::string UsageText() {
  return "Tabrook " TABROOK_VERSION
         " - Data Translation Utility\n"
         "\n"
         " START-UP OPERATION\n"
         "     /R  - Disable Header Record Menu\n"
         "     /Q  - Quick Start Up, Skip Opening Screen\n"
         "     /K  - Give Option to Keep .BKU File (~2 X Disk Space)\n"
         "     /D  - Save Removed Header Portion on Irregular Files (.HDR)\n"
         "\n"
         " VIDEO/PRINTER OPTIONS\n"
         "     /S  - SNOW Checking (Use BIOS)\n"
         "     /C  - Color Display\n"
         "     /G  - Growing Windows\n"
         "     /Pn - Select Printer Port (1-3), Use '0' for Serial Printer\n"
         "     /I  - Select IBM Graphics Compatible Printer for ASCII Tables\n"
         "     /Wn - Select Carriage Width of Printer in Verify/Print Bad (default 80)\n"
         "\n"
         " READ-AHEAD RECORD BUFFERING\n"
         "     /Bn - Bytes to read-ahead during file operations (default 512)\n";
}

}  // namespace tabrook
