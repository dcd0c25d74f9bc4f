#include "tools/ascii_report.h"

#include <charconv>
#include <string_view>

#include "globals/globals.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "screen/message.h"
#include "tools/ascii_names.h"

namespace tabrook {

namespace {

constexpr int kRows = 64;
constexpr int kSecondPageRow = 53;  // the first row of the second page
constexpr int kPrinterWidth = 80;

// Text for a printer of a fixed line width: a piece of text that does not
// fit on the rest of the line starts a new line, and a line never grows past
// the width.
class PrinterText {
 public:
  void Piece(std::string_view text) {
    if (column_ > 0 && column_ + int(text.size()) > kPrinterWidth) NewLine();
    for (char c : text) {
      if (column_ == kPrinterWidth) NewLine();
      bytes_ += c;
      ++column_;
    }
  }
  // Goes on from the given column (1-based) of the current line.
  void Tab(int col) {
    if (column_ >= col) NewLine();
    bytes_.append(size_t(col - 1 - column_), ' ');
    column_ = col - 1;
  }
  void NewLine() {
    bytes_ += "\r\n";
    column_ = 0;
  }
  // A new page; the head stays where it was on the line.
  void FormFeed() { bytes_ += '\f'; }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
  int column_ = 0;
};

// The number right-aligned in `width` places; a larger number is written
// whole.
void AppendNumber(std::string& out, int64_t value, size_t width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const size_t n = size_t(end - digits);
  if (n < width) out.append(width - n, ' ');
  out.append(digits, n);
}

// What the character column shows for a value: the character, or the
// mnemonic of a control character; one character gets a blank before it.
std::string CharacterText(int v, bool graphics) {
  std::string text;
  if (v >= 33 && v <= 126)
    text = char(v);
  else if (v >= 128)
    text = graphics ? std::string(1, char(v)) : "";
  else
    text = Mnemonic(v);
  if (text.size() == 1) text.insert(text.begin(), ' ');
  text.resize(3, ' ');
  return text;
}

// " ###  \ \  ###### |": value, character column and count.
std::string Entry(int v, int64_t count, bool graphics) {
  std::string entry = " ";
  AppendNumber(entry, v, 3);
  entry += "  " + CharacterText(v, graphics) + "  ";
  AppendNumber(entry, count, 6);
  entry += " |";
  return entry;
}

void Heading(PrinterText& out, const std::string& file_name) {
  out.Tab(19);
  out.Piece("ASCII VALUES CONTAINED IN FILE: ");
  out.Piece(file_name);
  out.NewLine();
  out.Tab(19);
  out.Piece(std::string(32, '-'));
  out.Piece(std::string(file_name.size(), '-'));
  out.NewLine();
  out.NewLine();
  out.NewLine();
  out.Piece(" Dec  Chr   Count | Dec  Chr   Count | Dec  Chr   Count | Dec  Chr   Count |");
  out.NewLine();
  out.Piece(std::string(79, '-'));
  out.NewLine();
}

struct ValueRange {
  int first, last;
};

struct CharacterClass {
  const char* label;
  int range_count;
  ValueRange ranges[5];
};

// The bytes of the list's line end (CR and LF, or LF alone in a LF list,
// where a CR is data), the blank, the comma and DEL belong to no class.
const CharacterClass kClasses[] = {
    {"Control Characters (Other than CR-LF) :", 1, {{0, 31}}},
    {"Punctuation Characters                :",
     5,
     {{33, 43}, {45, 47}, {58, 64}, {91, 96}, {123, 126}}},
    {"Numeric Characters                    :", 1, {{48, 57}}},
    {"Upper Case Characters                 :", 1, {{65, 90}}},
    {"Lower Case Characters                 :", 1, {{97, 122}}},
    {"High Bit Characters                   :", 1, {{128, 255}}},
};

bool IsLineEndByte(int v, LineEnd line_end) {
  return v == '\n' || (v == '\r' && line_end == LineEnd::kCrLf);
}

// How many different values of the class occur.
int ValuesFound(const ByteCounts& counts, const CharacterClass& c, LineEnd line_end) {
  int found = 0;
  for (int i = 0; i < c.range_count; ++i)
    for (int v = c.ranges[i].first; v <= c.ranges[i].last; ++v)
      found += counts[size_t(v)] != 0 && !IsLineEndByte(v, line_end);
  return found;
}

void Summary(PrinterText& out, const ByteCounts& counts, LineEnd line_end) {
  for (int i = 0; i < 5; ++i) out.NewLine();
  out.Tab(36);
  out.Piece("S U M M A R Y");
  out.NewLine();
  out.Tab(36);
  out.Piece("-------------");
  out.NewLine();
  out.NewLine();
  for (const CharacterClass& c : kClasses) {
    out.Tab(20);
    out.Piece(c.label);
    std::string found = " ";
    found += std::to_string(ValuesFound(counts, c, line_end));
    found += ' ';
    out.Piece(found);
    out.NewLine();
  }
}

// A print that cannot go out rings and says why; the table stays.
void Refuse(const std::string& why) {
  TheConsole().Bell();
  ShowMessage(why);
}

}  // namespace

std::string ScanReport(const ByteCounts& counts, const std::string& file_name, bool graphics,
                       LineEnd line_end) {
  PrinterText out;
  Heading(out, file_name);
  for (int j = 0; j < kRows; ++j) {
    if (j == kSecondPageRow) {
      out.FormFeed();
      Heading(out, file_name);
    }
    for (int v = j; v < 256; v += kRows) out.Piece(Entry(v, counts[size_t(v)], graphics));
    out.NewLine();
  }
  Summary(out, counts, line_end);
  out.FormFeed();
  return out.Take();
}

void PrintScanReport(const ByteCounts& counts, LineEnd line_end) {
  if (!PrinterReady(PrinterPort)) {
    Refuse("Printer Not Ready");
    return;
  }
  const Status printed =
      PrintBytes(ScanReport(counts, ListName + ListExt, GraphicsPrinter, line_end));
  if (!printed.ok()) Refuse("Not printed: " + printed.why);
}

}  // namespace tabrook
