/*
 * Runs a choice menu from its table record until Enter, Esc or a choice's first letter ends it.
 * ShowMenu finds the record, Menu splits its choices and works out the window, and each key then
 * updates the caller's selection in place and redraws the choices and the help line. ShowMenu
 * leaves its window on the screen and HelpTag at the menu's key; AskMenu wraps it to put both
 * back.
 */
#include "screen/menu.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "globals/globals.h"
#include "platform/console.h"
#include "screen/background.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"
#include "screen/text.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

struct MenuLayout {
  int border, top, left, bottom, right;
  bool horizontal;
  bool titled;  // a title and a separator line under it
};

// The window of each style, from the choice list's length, the number of
// choices and the longest choice.
MenuLayout LayoutFor(char style, int length, int n, int longest) {
  // A horizontal row takes length + 2n + 1 columns, as each choice gains two blanks and a gap
  // while the commas go. "Records,Fields,Phone" in style 2 has length 20 and n = 3: the texts fill
  // columns 7 to 32 and the right edge is 36.
  switch (style) {
    case '1':
      return {4, 5, 6, 10, length + 2 * n + 10, true, true};
    case '3':
      return {1, 10, 65, n + 11, 78, false, false};
    case '4':
      return {1, 10, 50, n + 11, 62, false, false};
    case '5':
      return {1, 4, 40, n + 7, longest + 45, false, true};
    case '2':
    default:
      return {1, 11, 5, 16, length + 2 * n + 10, true, true};
  }
}

void DrawTitle(const MenuLayout& w, const std::string& title) {
  PrintAt('\xC3' + std::string(w.right - w.left + 1, '\xC4') + '\xB4', w.top + 1, w.left - 1,
          WindowText);
  const double offset = title.size() / 2.0 - (w.right - w.left) / 2.0;
  // For an 11-character title between columns 5 and 36 the offset is 5.5 - 15.5 = -10, so the
  // title starts at column 15.
  PrintAt(title, w.top, w.left + RoundHalfEven(offset < 0 ? -offset : offset), WindowText);
}

class Menu {
 public:
  Menu(const std::string& choices, char style) {
    const int n = CountItems(choices, ",");
    int longest = 0;
    for (int i = 1; i <= n; ++i) {
      int start = 0, length = 0;
      FieldPos(choices, ",", i, start, length);
      items_.push_back(choices.substr(start - 1, length));
      longest = std::max(longest, length);
    }
    layout_ = LayoutFor(style, int(choices.size()), n, longest);
  }

  const MenuLayout& layout() const { return layout_; }
  int count() const { return int(items_.size()); }

  // The first choice whose first letter is the key's, a-z folded to A-Z;
  // 0 when none.
  int ChoiceByLetter(char key) const {
    // The first match wins, so a later choice with the same first letter can be reached only with
    // the arrows.
    for (int i = 0; i < count(); ++i)
      if (!items_[i].empty() && Upper(items_[i][0]) == Upper(key)) return i + 1;
    return 0;
  }

  void DrawChoices(int top, int selection) const {
    const MenuLayout& w = layout_;
    int col = w.left + 2;
    for (int i = 1; i <= count(); ++i) {
      const std::string text = " " + items_[i - 1] + " ";
      const int attr = i == selection ? HighlightColour : WindowText;
      if (w.horizontal) {
        PrintAt(text, w.bottom - 2, col, attr);
        col += int(text.size()) + 1;
      } else {
        // The first choice goes one row below top: style 5 opens at row 4, top is 6 and the first
        // choice is on row 7.
        PrintAt(text, top + i, w.left + 2, attr);
      }
    }
  }

 private:
  static char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

  std::vector<std::string> items_;
  MenuLayout layout_{};
};

void ShowChoiceHelp(int index, int n, int selection) {
  // A selection outside the menu has no help line of its own.
  const bool inside = selection >= 1 && selection <= n;
  ShowHelpLine(inside ? menudesc[menudata[index].firstdesc + selection - 1] : "");
}

// The new selection after an arrow key, or the same one for any other key.
int Moved(const std::string& k, int selection, int n, bool horizontal) {
  const int forward = horizontal ? key::kRight : key::kDown;
  const int back = horizontal ? key::kLeft : key::kUp;
  const int scan = ScanCode(k);
  if (scan == forward) return selection >= n ? 1 : selection + 1;
  if (scan == back) return selection <= 1 ? n : selection - 1;
  return selection;
}

}  // namespace

void ShowMenu(const std::string& key, int& selection) {
  FlushKeys();
  // Set before DrawTitleBar, which prints HelpTag in row 1; F1 below opens the same topic.
  HelpTag = key;
  DrawTitleBar();
  int index = 0;
  FindMenu(key, index);

  const Menu menu(MenuChoices(index), menudata[index].style);
  const MenuLayout& w = menu.layout();
  const int n = menu.count();
  OpenWindow(w.top, w.left, w.bottom, w.right, w.border, WindowFg, WindowBg, GrowWindows,
             ShadowMode, 0, "");
  if (w.titled) DrawTitle(w, MenuTitle(index));
  // Vertical menus with a title list their choices below the separator.
  const int top = w.titled && !w.horizontal ? w.top + 2 : w.top;

  const std::string enter(1, key::kEnter), esc(1, key::kEsc);
  menu.DrawChoices(top, selection);
  ShowChoiceHelp(index, n, selection);
  for (;;) {
    std::string k = WaitKey();
    if (ScanCode(k) == key::kF1) ShowHelp(HelpTag);
    selection = Moved(k, selection, n, w.horizontal);
    if (k.size() == 1 && (unsigned char)k[0] > 32) {
      const int chosen = menu.ChoiceByLetter(k[0]);
      if (chosen > 0) {
        selection = chosen;
        // From here on the letter counts as Enter, so the loop draws the new highlight once more
        // and returns.
        k = enter;
      } else {
        Buzz();
      }
    }
    menu.DrawChoices(top, selection);
    ShowChoiceHelp(index, n, selection);
    // Set after the drawing, so the last highlight stays visible when Esc ends the menu.
    if (k == esc) selection = -1;
    FlushKeys();
    if (k == enter || k == esc) return;
  }
}

int AskMenu(const std::string& key, int selection) {
  const ScopedHelpTag tag;
  // Saved before the dimming, so popscr brings back the undimmed screen.
  pushscr();
  DimScreen();
  ShowMenu(key, selection);
  popscr();
  return selection;
}

}  // namespace tabrook
