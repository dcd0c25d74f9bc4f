#include "screen/message.h"

#include <string_view>
#include <vector>

#include "globals/globals.h"
#include "screen/help_line.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

// The box's interior: rows 10-15, columns 15-65. A line of 50 characters is
// the longest that centring keeps inside it.
constexpr int kTop = 10, kLeft = 15, kBottom = 15, kRight = 65, kFirstRow = 12;
constexpr size_t kLineWidth = 50;
// A box grown for a long text: rows 3-23 at most, one blank row above and
// below the text.
constexpr int kHighestTop = 3, kLowestBottom = 23;
constexpr size_t kMostLines = size_t(kLowestBottom - kHighestTop + 1 - 2);

// The text in lines of at most `width` characters, broken after the last
// blank that fits; a word longer than a line is broken where the line ends.
// Lines past `most` are left out.
std::vector<std::string> Lines(const std::string& text, size_t width, size_t most) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (text.size() - start > width && lines.size() < most) {
    const size_t blank = std::string_view(text).substr(start, width + 1).rfind(' ');
    const size_t end = blank == std::string::npos || blank == 0 ? start + width : start + blank;
    lines.push_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  if (lines.size() < most && (start < text.size() || lines.empty()))
    lines.push_back(text.substr(start));
  else if (start < text.size())
    lines.push_back("");  // a mark that more follows
  return lines;
}

}  // namespace

void ShowMessage(const std::string& text) {
  std::vector<std::string> lines = Lines(text, kLineWidth, kMostLines);
  if (lines.size() > kMostLines) {  // more than the screen holds: its end is cut
    lines.resize(kMostLines);
    lines.back() = lines.back().substr(0, kLineWidth - 3) + "...";
  }
  const int n = int(lines.size());
  int top = kTop, bottom = kBottom, first = kFirstRow;
  if (n > kBottom - kFirstRow + 1 && n <= kBottom - kTop + 1) {
    first = kBottom - n + 1;
  } else if (n > kBottom - kTop + 1) {
    const int height = n + 2;
    top = (kTop + kBottom + 1) / 2 - height / 2;
    bottom = top + height - 1;
    first = top + 1;
  }
  pushscr();
  DimScreen();
  OpenWindow(top, kLeft, bottom, kRight, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, WindowFg,
             "");
  for (int i = 0; i < n; ++i) {
    const std::string& line = lines[size_t(i)];
    PrintAt(line, first + i, CentredColumn(int(line.size())), WindowText);
  }
  ShowHelpLine("Press Any Key to Continue");
  WaitKey();  // the key only dismisses the box
  popscr();
}

}  // namespace tabrook
