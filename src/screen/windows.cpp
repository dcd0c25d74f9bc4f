/*
 * Draws framed windows and keeps the screens and numbers that must come back later. OpenWindow and
 * ImageWindow differ in the cells they aim at, video memory or the off-screen image; both go
 * through DrawWindow, which calls DrawFrame once, or once per step of a growing window. Saved
 * screens and saved integers sit on two separate bounded stacks, so their pushes and pops must
 * balance separately. The image is one shared buffer: CaptureImage and DimScreen overwrite
 * whatever was being composed there.
 */
#include "screen/windows.h"

#include <array>
#include <vector>

#include "globals/globals.h"
#include "platform/console.h"
#include "screen/fatal.h"
#include "screen/primitives.h"

namespace tabrook {

namespace {

constexpr int kScreenStackSize = 10;
constexpr int kValueStackSize = 100;
constexpr int kGrowPauseMs = 15;

struct BorderChars {
  char top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};

// The border number is the index, so the range check in DrawWindow must follow the number of rows.
// Row 0 is blanks: border 0 still overwrites the ring of cells around the interior.
constexpr std::array<BorderChars, 5> kBorders = {{
    {' ', ' ', ' ', ' ', ' ', ' '},
    {'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'},
    {'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'},
    {'\xD6', '\xC4', '\xB7', '\xBA', '\xD3', '\xBD'},
    {'\xD5', '\xCD', '\xB8', '\xB3', '\xD4', '\xBE'},
}};

std::vector<ScreenBuffer> screen_stack;
std::vector<int> value_stack;

// Window drawing aimed at the screen or at the screen image.
struct Surface {
  ScreenBuffer& cells;
  void Write(const std::string& text, int row, int col, int attr) const {
    WriteImage(cells, text, row, col, attr);
  }
  void SetAttr(int top, int left, int bottom, int right, int attr) const {
    FillImageRectAttr(cells, top, left, bottom, right, attr);
  }
};

// The interior is t..b by l..r, and the border covers one cell more on each side. A positive
// shadow is the attribute of characters drawn over the cells to the left and below. Negative ones
// recolour cells and keep their characters: -1 and -2 on the left, -3 and lower on the right.
void DrawFrame(const Surface& surface, int t, int l, int b, int r, int border, int attr, int shadow,
               int title_attr, int bg, const std::string& title) {
  const int w = r - l + 1;
  const BorderChars& c = kBorders[border];
  std::string top_line = c.top_left + std::string(w, c.horizontal) + c.top_right;
  const std::string middle_line = c.vertical + std::string(w, ' ') + c.vertical;
  const std::string bottom_line = c.bottom_left + std::string(w, c.horizontal) + c.bottom_right;

  // A title that does not fit is dropped, not cut. With w = 26 the limit is 23 characters; with
  // its brackets it takes 25, leaving one border character before the corner.
  const bool show_title = !title.empty() && int(title.size()) <= (w + 2) - 5;
  if (show_title) top_line.replace(1, title.size() + 2, "[" + title + "]");
  surface.Write(top_line, t - 1, l - 1, attr);
  // -1 leaves the title in the frame's attribute; otherwise a value below 32 is a foreground to
  // pair with bg, and a higher one is a whole attribute.
  if (show_title && title_attr != -1)
    surface.Write(title, t - 1, l + 1, title_attr < 32 ? MakeAttr(title_attr, bg) : title_attr);
  for (int row = t; row <= b; ++row) surface.Write(middle_line, row, l - 1, attr);
  surface.Write(bottom_line, b + 1, l - 1, attr);

  if (shadow > 0) {
    for (int row = t; row <= b + 1; ++row) surface.Write("\xB0\xB0", row, l - 3, shadow);
    surface.Write(std::string(w + 2, '\xB0'), b + 2, l - 3, shadow);
  } else if (shadow == -1 || shadow == -2) {
    const int dark = shadow == -1 ? 0 : 8;
    surface.SetAttr(t, l - 3, b + 1, l - 2, dark);
    surface.SetAttr(b + 2, l - 3, b + 2, r - 1, dark);
  } else if (shadow <= -3) {
    surface.SetAttr(t, r + 2, b + 2, r + 3, 8);
    surface.SetAttr(b + 2, l + 1, b + 2, r + 2, 8);
  }
}

void DrawWindow(const Surface& surface, bool on_screen, int top, int left, int bottom, int right,
                int border, int fg, int bg, int grow, int shadow, int title_attr,
                const std::string& title) {
  TheConsole().SetCursor(0, 0, CursorShape::kHidden);
  if (border < 0 || border > 4) border = 0;
  const int attr = MakeAttr(fg, bg);
  if (!grow) {
    DrawFrame(surface, top, left, bottom, right, border, attr, shadow, title_attr, bg, title);
    return;
  }
  const int w = right - left + 1, h = bottom - top + 1;
  // Growth starts in the middle, where the edges may cross, so the loop steps before it draws. For
  // columns 27 to 52, cl goes 40, 37, 34, 31, 28, 27 and cr 39, 42, 45, 48, 51, 52. Without max
  // and min an edge could overshoot, and the exact comparison that ends the loop would never hold.
  int cl = left + w / 2, cr = right - w / 2, ct = top + h / 2, cb = bottom - h / 2;
  do {
    if (left < cl) cl = std::max(cl - 3, left);
    if (right > cr) cr = std::min(cr + 3, right);
    if (top < ct) --ct;
    if (bottom > cb) ++cb;
    DrawFrame(surface, ct, cl, cb, cr, border, attr, shadow, title_attr, bg, title);
    if (on_screen) {
      TheConsole().Present();
      TheConsole().Pause(kGrowPauseMs);
    }
  } while (cl != left || cr != right || ct != top || cb != bottom);
}

}  // namespace

void OpenWindow(int top, int left, int bottom, int right, int border, int fg, int bg, int grow,
                int shadow, int title_attr, const std::string& title) {
  DrawWindow(Surface{VideoMemory()}, true, top, left, bottom, right, border, fg, bg, grow, shadow,
             title_attr, title);
}

void ImageWindow(int top, int left, int bottom, int right, int border, int fg, int bg, int grow,
                 int shadow, int title_attr, const std::string& title) {
  DrawWindow(Surface{ScreenImage()}, false, top, left, bottom, right, border, fg, bg, grow, shadow,
             title_attr, title);
}

void pushscr() {
  if (int(screen_stack.size()) >= kScreenStackSize) EndProgram("stack overflow in pushscr.");
  screen_stack.push_back(VideoMemory());
}

void popscr() {
  // EndProgram must not return here: back() and pop_back() on an empty vector are undefined.
  if (screen_stack.empty()) EndProgram("stack underflow in popscr");
  VideoMemory() = screen_stack.back();
  screen_stack.pop_back();
}

void push(int value) {
  if (int(value_stack.size()) >= kValueStackSize) EndProgram("stack overflow in push");
  value_stack.push_back(value);
}

void pop(int& value) {
  if (value_stack.empty()) EndProgram("stack underflow in pop");
  value = value_stack.back();
  value_stack.pop_back();
}

int ScreenStackDepth() {
  return int(screen_stack.size());
}
int ValueStackDepth() {
  return int(value_stack.size());
}

void ResetStacks() {
  screen_stack.clear();
  value_stack.clear();
}

void DimScreen() {
  CaptureImage();
  ReplaceAttr(ScreenImage(), WindowText, DimText);
  ShowImage();
}

// The screen is saved before it is dimmed, so PopState brings back the undimmed one. Numbers
// pushed in between must be popped first, or PopState hands back the wrong value.
void PushState(int value) {
  pushscr();
  DimScreen();
  push(value);
}

void PopState(int& value) {
  popscr();
  pop(value);
}

ScreenBuffer& ScreenImage() {
  static ScreenBuffer image{};
  return image;
}

void CaptureImage() {
  SaveScreen(ScreenImage());
}
void ShowImage() {
  RestoreScreen(ScreenImage());
}
void ClearImage(int attr) {
  FillImage(ScreenImage(), attr);
}
void PrintImage(const std::string& text, int row, int col, int attr) {
  WriteImage(ScreenImage(), text, row, col, attr);
}

}  // namespace tabrook
