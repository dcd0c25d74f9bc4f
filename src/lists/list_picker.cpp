#include "lists/list_picker.h"

#include <algorithm>
#include <vector>

#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/distinct_names.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/text_locale.h"
#include "platform/utf8_text.h"
#include "screen/background.h"
#include "screen/field_editor.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/menu.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "screen/text_form.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr int kTop = 4, kLeft = 13, kBottom = 21, kRight = 66;
constexpr int kWidth = kRight - kLeft + 1;  // 54
constexpr int kTitleRow = 5, kDividerRow = 7;
constexpr int kColumnRows = 13, kFirstEntryRow = 9;
constexpr int kNoticeRow = 13;  // where an empty window says so
constexpr int kEntryColumns[] = {15, 32, 49};
constexpr size_t kNameWidth = 12;

constexpr int kSelect = 1, kChange = 2;

const char* const kPickerHelpLine = "Move To File Using Cursor Keys and Press Enter";

char Folded(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The directory as the divider shows it: without its final "/" (the root
// keeps it), and when too long for the window its last part after "...".
std::string ShownDirectory(const std::string& directory) {
  std::string shown = directory;
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  const size_t room = kWidth - 2;  // a blank either side
  // A directory in UTF-8 is shown as its characters, its cells counted.
  const bool utf8 = TextFormOf(shown) == TextForm::kUtf8;
  if ((utf8 ? Utf8Cells(shown) : shown.size()) <= room) return shown;
  std::string tail =
      shown.substr(utf8 ? Utf8TailOfCells(shown, room - 3) : shown.size() - (room - 3));
  // Cut at a directory boundary when the tail holds one.
  const size_t slash = tail.find('/');
  if (slash != std::string::npos && slash + 1 < tail.size()) tail.erase(0, slash);
  return "..." + tail;
}

// The text with a blank either side, as the window shows names.
std::string Spaced(const std::string& text) {
  std::string spaced = " ";
  spaced += text;
  spaced += ' ';
  return spaced;
}

// The directory the open picker shows (the innermost, when one opens over
// another).
const std::string* open_directory = nullptr;

class Picker {
 public:
  Picker(const std::string& title, const std::string& tag, const std::string& mask,
         std::string& directory)
      : title_(title), tag_(tag), mask_(mask), directory_(directory) {}

  FileChoice Run(bool allow_change) {
    allow_change_ = allow_change;
    // Set before the directory is read: its MAXIMUM_FILES help offers the
    // shell to tidy it.
    struct Restore {
      const std::string* outer;
      ~Restore() { open_directory = outer; }
    } restore{open_directory};
    open_directory = &directory_;
    ReadDirectory();
    Draw();
    for (;;) {
      highlight_ = 0;
      DrawEntries();
      int choice = kSelect;
      if (allow_change) {
        DimScreen();
        ShowMenu("SWITCH", choice);
        if (FilesChanged) {
          FilesChanged = false;
          ReadDirectory();
          Draw();
        }
      }
      if (choice == kSelect) {
        const bool escaped = SelectLoop();
        if (escaped && allow_change) continue;
        break;
      }
      if (choice == kChange) {
        if (ChangeDirectory(directory_)) ReadDirectory();
        Draw();
        continue;
      }
      break;  // Esc in the SWITCH menu
    }
    return chosen_;
  }

 private:
  // The first kPickerFiles matching names, sorted without regard to case.
  void ReadDirectory() {
    names_.clear();
    DirectorySearch search;
    for (int found = search.FindFirst(directory_ + mask_, 0); found == 0;
         found = search.FindNext()) {
      if (int(names_.size()) == kPickerFiles) {
        ShowHelp("MAXIMUM_FILES");
        break;
      }
      names_.push_back(search.FoundName());
    }
    // Stable, so that names equal but for case keep the search's order.
    std::stable_sort(names_.begin(), names_.end(), [](const std::string& a, const std::string& b) {
      return CompareStrings(a, b, false) < 0;
    });
    shown_ = DistinctShortNames(names_, kNameWidth);
    for (size_t i = 0; i < shown_.size(); ++i) {
      // A name in UTF-8 fills its place with cells of characters.
      const size_t cells =
          TextFormOf(names_[i]) == TextForm::kUtf8 ? Utf8Cells(shown_[i]) : shown_[i].size();
      if (cells < kNameWidth) shown_[i].append(kNameWidth - cells, ' ');
    }
  }

  void Draw() {
    DrawBackground();
    OpenWindow(kTop, kLeft, kBottom, kRight, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, 0, "");
    std::string divider(kWidth + 2, '\xC4');
    divider.front() = '\xC3';
    divider.back() = '\xB4';
    PrintAt(divider, kDividerRow, kLeft - 1, WindowText);
    PrintAt(title_, kTitleRow, CentredColumn(int(title_.size())), WindowText);
    const std::string dir = Spaced(ShownDirectory(directory_));
    const TextForm form = TextFormOf(dir);
    const size_t cells = form == TextForm::kUtf8 ? Utf8Cells(dir) : dir.size();
    PrintTextAs(form, dir, kDividerRow, CentredColumn(int(cells)), WindowText);
    ShowHelpLine(kPickerHelpLine);
    DrawEntries();
  }

  void DrawEntries() {
    if (names_.empty()) DrawNothingHere();
    for (size_t i = 0; i < names_.size(); ++i) {
      const int row = kFirstEntryRow + int(i) % kColumnRows;
      const int col = kEntryColumns[i / kColumnRows];
      const int attr = int(i) + 1 == highlight_ ? HighlightColour : WindowText;
      PrintTextAs(TextFormOf(names_[i]), Spaced(shown_[i]), row, col, attr);
    }
  }

  // An empty window says why, and where the SWITCH menu comes first, what
  // to do about it.
  void DrawNothingHere() {
    const std::string none = "No " + mask_ + " Files in This Directory";
    PrintAt(none, kNoticeRow, CentredColumn(int(none.size())), WindowText);
    if (!allow_change_) return;
    const std::string hint = "Choose Change to Look in Another One";
    PrintAt(hint, kNoticeRow + 2, CentredColumn(int(hint.size())), WindowText);
  }

  // Moves the highlight to the last entry that begins with the key.
  void JumpToLetter(char c) {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (Folded(names_[i][0]) != Folded(c)) continue;
      highlight_ = int(i) + 1;
      DrawEntries();
    }
  }

  // Returns true when the user left with Esc.
  bool SelectLoop() {
    HelpTag = tag_;
    DrawTitleBar();
    highlight_ = 1;
    Draw();
    for (;;) {
      const std::string k = WaitKey();
      const int scan = ScanCode(k);
      if (scan == key::kF1) {
        ShowHelp(HelpTag);
        if (FilesChanged) {
          FilesChanged = false;
          highlight_ = 1;
          ReadDirectory();
          Draw();
        }
      } else if (scan == key::kDown) {
        if (highlight_ < int(names_.size())) {
          ++highlight_;
          DrawEntries();
        }
      } else if (scan == key::kUp) {
        if (highlight_ > 1) {
          --highlight_;
          DrawEntries();
        }
      } else if (k.size() == 1 && (unsigned char)k[0] > ' ') {
        JumpToLetter(k[0]);
      } else if (k == std::string(1, key::kEnter)) {
        if (!names_.empty()) Choose(names_[size_t(highlight_) - 1]);
        return false;
      } else if (k == std::string(1, key::kEsc)) {
        return true;
      }
    }
  }

  void Choose(const std::string& file) {
    const size_t dot = file.rfind('.');
    const bool has_ext = dot != std::string::npos && dot > 0;
    chosen_.name = has_ext ? file.substr(0, dot) : file;
    chosen_.extension = has_ext ? file.substr(dot) : "";
    chosen_.cancelled = false;
  }

  const std::string& title_;
  const std::string& tag_;
  const std::string& mask_;
  std::string& directory_;
  std::vector<std::string> names_;
  std::vector<std::string> shown_;  // each name as its 12-character place shows it
  bool allow_change_ = false;
  int highlight_ = 0;
  FileChoice chosen_;
};

}  // namespace

FileChoice ChooseFile(const std::string& title, const std::string& tag, const std::string& mask,
                      std::string& directory, bool allow_directory_change) {
  Picker picker(title, tag, mask, directory);
  return picker.Run(allow_directory_change);
}

std::string PickerDirectory() {
  if (open_directory != nullptr) return *open_directory;
  return ListPath.empty() ? StartDir : ListPath;
}

bool ChangeDirectory(std::string& directory) {
  constexpr int kRow = 22, kFieldWidth = 29;
  HelpTag = "CHOOSE_PATH";
  DrawTitleBar();
  OpenWindow(kRow, 10, kRow, 51, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, 0, "");
  PrintAt("Change To: ", kRow, 11, WindowText);
  Locate(kRow, 22);
  std::string typed(kFieldWidth, ' ');
  // In a UTF-8 locale names are UTF-8: their characters can be typed.
  const bool utf8 = LocaleIsUtf8();
  const EditTextFormScope form(utf8 ? TextForm::kUtf8 : TextForm::kBytes);
  const int code = EditLine(typed,
                            char_class::kLetters | char_class::kDigits | char_class::kOthers |
                                (utf8 ? char_class::kHigh : 0),
                            HelpTag);
  typed.erase(typed.find_last_not_of(' ') + 1);
  if (code != key::kEnter || typed.empty()) return false;
  const std::string wanted = ExpandDirectory(typed, directory);
  if (!DirExists(wanted)) {
    TheConsole().Bell();
    return false;
  }
  directory = wanted;
  return true;
}

}  // namespace tabrook
