#include "fields/items_editor.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "fields/divide_fields.h"
#include "fields/items_file.h"
#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "platform/console.h"
#include "screen/background.h"
#include "screen/field_editor.h"
#include "screen/file_names.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/message.h"
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"
#include "screen/text.h"
#include "screen/text_form.h"
#include "screen/windows.h"
#include "settings/settings_file.h"

namespace tabrook {

namespace {

constexpr int kItemWidth = 17;
constexpr int kFirstRow = 5, kRows = 15, kItemCol = 32;
constexpr int kItemMask =
    char_class::kLetters | char_class::kDigits | char_class::kOthers | char_class::kHigh;

// A divider across the window, joining its border.
const std::string kDivider = "\xC3" + std::string(19, '\xC4') + "\xB4";

std::string Padded(const std::string& text) {
  std::string shown = text.substr(0, kItemWidth);
  shown.resize(kItemWidth, ' ');
  return shown;
}

class ItemsEditor {
 public:
  ItemsEditor(const std::string& title, const std::string& ext)
      : title_(title), ext_(ext), items_(1) {}

  // Takes the items read from a file; a file without any opens as one empty item.
  void Take(std::vector<std::string> items) {
    items_ = std::move(items);
    if (items_.empty()) items_.resize(1);
  }

  void Run() {
    DrawWindow();
    for (;;) {
      const int code = EditCurrent();
      if (code == key::kEsc) return;
      Act(code);
    }
  }

 private:
  int count() const { return int(items_.size()); }
  std::string& current() { return items_[size_t(current_ - 1)]; }

  void DrawWindow() {
    OpenWindow(3, 31, 22, 49, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, WindowText, "");
    PrintAt(title_, 3, 32, WindowText);
    PrintAt(kDivider, 4, 30, WindowText);
    PrintAt(kDivider, 20, 30, WindowText);
    PrintAt("\xC2", 20, 40, WindowText);
    PrintAt("\xB3", 21, 40, WindowText);
    PrintAt("\xB3", 22, 40, WindowText);
    PrintAt("\xC1", 23, 40, WindowText);
    PrintAt("F5- Add", 21, 32, WindowText);
    PrintAt("F6- Del", 21, 42, WindowText);
    PrintAt("F9-Sort", 22, 32, WindowText);
    PrintAt("F10-Save", 22, 42, WindowText);
  }

  void DrawList() {
    for (int r = 0; r < kRows; ++r) {
      const int index = top_ + r;
      const bool used = index <= count();
      // Words of a UTF-8 list are shown as its characters.
      PrintTextIn(used ? ListTextHead(items_[size_t(index - 1)], kItemWidth) : std::string_view(),
                  kFirstRow + r, kItemCol, kItemWidth,
                  index == current_ ? HighlightColour : WindowText);
    }
    Locate(kFirstRow + current_ - top_, kItemCol);
  }

  // Edits the current item until Enter, Esc or an extended key, and stores
  // what was typed. Gives the key: 13, 27 or a negative scan code.
  int EditCurrent() {
    EditOptions(" ", true, false, false, FastVideo);
    EditStart(0, false);
    DrawList();
    const std::string before = current();
    std::string buffer = Padded(before);
    int length = std::min(int(before.size()), kItemWidth);
    int code;
    do {
      code = EditField(buffer, length, kItemMask, false, HighlightColour);
    } while (code != key::kEnter && code != key::kEsc && code >= 0);
    UpperCase(buffer);
    buffer.resize(size_t(length));

    remove_ = false;
    if (buffer.empty()) {
      remove_ = code != key::kEsc;
    } else if (buffer != before) {
      if (IsException(buffer, items_)) {
        Buzz();  // the item is in the list already
        remove_ = true;
      } else {
        current() = buffer;
      }
    }
    return code;
  }

  void Act(int code) {
    const bool removed = remove_ || code == -key::kF6;
    if (removed) Remove();
    if (code == -key::kDown && !removed && current_ < count()) {
      ++current_;
      if (current_ > top_ + kRows - 1) ++top_;
    }
    if (code == -key::kUp && current_ > 1) {
      --current_;
      if (current_ < top_) --top_;
    }
    // A new empty item at the cursor, above the one that was there.
    if ((code == -key::kF5 || code == key::kEnter) && count() < kMaxItems)
      items_.insert(items_.begin() + (current_ - 1), std::string());
    if (code == -key::kF10) Save();
    if (code == -key::kF9) Sort();
    if (code == -key::kF1) ShowHelp(HelpTag);
  }

  void Remove() {
    if (count() > 1)
      items_.erase(items_.begin() + (current_ - 1));
    else
      items_[0].clear();
    current_ = std::min(current_, count());
    top_ = std::min(top_, current_);
  }

  // Empty items sort first.
  void Sort() {
    std::vector<int> index(items_.size());
    std::iota(index.begin(), index.end(), 0);
    SortStrings(items_, index, false);
    std::vector<std::string> sorted;
    sorted.reserve(items_.size());
    for (int i : index) sorted.push_back(std::move(items_[size_t(i)]));
    items_ = std::move(sorted);
    current_ = top_ = 1;
  }

  void Save() {
    const bool any = std::any_of(items_.begin(), items_.end(),
                                 [](const std::string& item) { return !item.empty(); });
    if (!any) return;  // an empty list is never written
    std::string name;
    if (AskSettingsFileName(ext_, "SAVE_ITEMS", true, "OVERWRITE_ITEMS", name) != 0) return;
    pushscr();
    ShowHelpLine("SAVING...");
    // The file the user agreed to replace, whatever the case of its extension.
    const FileStatus st = WriteItemsFile(SettingsFilePath(name, ext_), items_);
    popscr();
    if (!st.ok()) ReportFileError(st);
  }

  std::string title_, ext_;
  std::vector<std::string> items_;  // the items 1..N, at least one
  int current_ = 1, top_ = 1;
  bool remove_ = false;  // the item just edited is to go
};

// Reads the items file that the user picks; false when none was read or
// the file holds more items than the editor can keep.
bool LoadForEdit(const std::string& ext, std::vector<std::string>& items, std::string& name) {
  pushscr();
  const int cancelled = LoadItemsFile(ext, items, name);
  popscr();
  if (cancelled) return false;
  if (int(items.size()) > kMaxItems) {
    ShowMessage(ShortFileName(name + ext, 12) + " Holds More Than " + std::to_string(kMaxItems) +
                " Items");
    return false;
  }
  return true;
}

}  // namespace

void EditItems(ItemsEditMode mode, const std::string& title, const std::string& ext,
               const std::string& tag, std::string& name) {
  pushscr();
  DimScreen();
  const ScopedHelpTag kept(tag);
  DrawTitleBar();

  ItemsEditor editor(title, ext);
  std::vector<std::string> items;
  bool open = true;
  if (mode == ItemsEditMode::kEdit) {
    open = LoadForEdit(ext, items, name);
    if (open) editor.Take(std::move(items));
  }
  if (open) editor.Run();

  Locate(1, 1);
  popscr();
}

}  // namespace tabrook
