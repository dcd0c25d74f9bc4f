/*
 * Draws the frame of the operation screens and the field column in its left half, and runs the
 * loop that picks a field there. The frame is composed as an image first, while the column is
 * printed straight to the screen. One template draws the column for both the plain display and the
 * picker, which redraws it after each move of the highlight.
 */
#include "lists/operation_screen.h"

#include "globals/globals.h"
#include "platform/console.h"
#include "screen/background.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/primitives.h"
#include "screen/text_form.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

// The inside of the window; its border lies one cell further out, at rows 2 and 24 and columns 1
// and 80.
constexpr int kTop = 3, kBottom = 23, kLeft = 2, kRight = 79;
constexpr int kDividerCol = 40;
constexpr int kKeyCol = 42, kSecondKeyCol = 62;

// A divider across the right half, joining the window's right border.
void ImageRightDivider(int row) {
  // The left tee stands at column 40, the 39 dashes fill 41 to 79 and the right tee lands on the
  // border at 80.
  PrintImage("\xC3" + std::string(39, '\xC4') + "\xB4", row, kDividerCol, WindowText);
}

template <typename Field>
void ShowColumn(int width, std::span<const Field> fields, int current, int top) {
  if (width < 0) width = 0;
  const std::string blanks(size_t(width), ' ');
  const int others = current != 0 ? WindowText : HighlightColour;
  for (int r = 1; r <= kFieldRows; ++r) {
    const int row = r + 2;
    // Each row is blanked first, so that a shorter field leaves no rest of the longer one shown
    // before.
    PrintAt(blanks, row, kLeft, WindowText);
    // With top 5, row 3 shows field 5 and row 23 field 25; a number outside the list leaves its
    // row blank.
    const long index = long(top) + r - 1;
    if (index < 1 || index > long(fields.size())) continue;
    const std::string_view field = fields[size_t(index - 1)];
    const std::string_view shown = ListTextHead(field, size_t(width));
    if (index != current)
      PrintText(shown, row, kLeft, others);
    else if (field.empty())
      PrintAt(std::string_view("** EMPTY FIELD **").substr(0, size_t(width)), row, kLeft,
              HighlightColour);
    else
      PrintText(shown, row, kLeft, HighlightColour);
  }
}

template <typename Field>
void Pick(std::span<const Field> fields, int& current, int& top, const std::string& tag) {
  // Saved before the dimming, so that popscr brings back the screen undimmed.
  pushscr();
  DimScreen();
  HelpTag = tag;
  DrawTitleBar();
  ShowColumn(kPickWidth, fields, current, top);
  ShowHelpLine("Pick Field Using Cursor Keys and Press Enter");
  const int count = int(fields.size());
  for (;;) {
    const std::string k = WaitKey();
    const int scan = ScanCode(k);
    if (scan == key::kDown) {
      if (current < count) {
        ++current;
        // With top 1 the column ends at field 21, so moving to field 22 makes top 2.
        if (current > top + kFieldRows - 1) ++top;
        ShowColumn(kPickWidth, fields, current, top);
      }
    } else if (scan == key::kUp) {
      if (current > 1) {
        --current;
        if (current < top) --top;
        ShowColumn(kPickWidth, fields, current, top);
      }
    } else if (scan == key::kF1) {
      ShowHelp(tag);
    } else if (k == std::string(1, key::kEsc)) {
      current = -1;
      break;
    } else if (k == std::string(1, key::kEnter)) {
      // A record without fields offers nothing to choose.
      if (current <= count) break;
      // With no fields and current 1, Enter is refused and the loop goes on until Esc.
      ErrorBuzz();
    }
  }
  popscr();
  // The restored screen still has the old highlight, so the column is drawn again; after Esc,
  // current is -1 and no field is highlighted.
  ShowColumn(kPickWidth, fields, current, top);
}

}  // namespace

void DrawOperationScreen(int style) {
  DrawBackground();
  CaptureImage();
  ImageWindow(kTop, kLeft, kBottom, kRight, 1, WindowFg, WindowBg, GrowWindows, 0, 0, "");
  // The order matters from here on: the line goes over the window, and the tees then replace its
  // cells where borders and dividers meet it.
  for (int row = kTop; row <= kBottom; ++row) PrintImage("\xB3", row, kDividerCol, WindowText);
  PrintImage("\xC2", kTop - 1, kDividerCol, WindowText);
  PrintImage("\xC1", kBottom + 1, kDividerCol, WindowText);
  ImageRightDivider(6);
  // The AutoSize key takes row 20, so its divider moves up to row 19.
  ImageRightDivider(style == key_bar::kAutoSize ? 19 : 20);
  if (style == key_bar::kAutoSize) PrintImage("F3- AutoSize", 20, kKeyCol, WindowText);
  if (style != key_bar::kSamplesOnly) {
    PrintImage("F5- Load Settings", 21, kKeyCol, WindowText);
    PrintImage("F6- Save Settings", 21, kSecondKeyCol, WindowText);
  }
  if (style != key_bar::kSampleChanges) {
    PrintImage("F7- Sample Prior", 22, kKeyCol, WindowText);
    PrintImage("F8- Sample Next", 22, kSecondKeyCol, WindowText);
  } else {
    PrintImage("F7- Sample Changes", 22, kKeyCol, WindowText);
  }
  PrintImage("F10-Go", 23, kSecondKeyCol, WindowText);
  ShowImage();
}

void ShowFieldColumn(int width, std::span<const std::string_view> fields, int current, int top) {
  ShowColumn(width, fields, current, top);
}
void ShowFieldColumn(int width, std::span<const std::string> fields, int current, int top) {
  ShowColumn(width, fields, current, top);
}

void PickField(std::span<const std::string_view> fields, int& current, int& top,
               const std::string& tag) {
  Pick(fields, current, top, tag);
}
void PickField(std::span<const std::string> fields, int& current, int& top,
               const std::string& tag) {
  Pick(fields, current, top, tag);
}

void ErrorBuzz() {
  Tone(80, 1);
  FlushKeys();
}

}  // namespace tabrook
