/*
 * Runs the dialogue of one conversion on a FixedScreen object: the record length is found first,
 * SetUp then opens a sample with it and fits the ruler to it, and only after that does the key
 * loop start. Each key read redraws from length_, ruler_, sample_ and view_, so the handlers just
 * change those members. Loading a layout, or a run that does not finish, closes the sample and
 * goes through SetUp again. The layout travels as one text value to and from the settings file,
 * and as a field table into the run.
 */
#include "convert/to_delimited_screen.h"

#include <string>
#include <vector>

#include "convert/field_widths.h"
#include "convert/fixed_list.h"
#include "convert/fixed_sample.h"
#include "convert/layout_value.h"
#include "convert/ruler_marks.h"
#include "convert/ruler_view.h"
#include "convert/to_delimited_run.h"
#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "lists/operation_keys.h"
#include "lists/operation_screen.h"
#include "lists/record_reader.h"
#include "lists/record_sample.h"
#include "platform/console.h"
#include "screen/field_editor.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/menu.h"
#include "screen/message.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "settings/settings_file.h"

namespace tabrook {

namespace {

constexpr const char* kTag = "CONVERT_FIXED";
constexpr int kMaxTypedLength = 4096;  // a typed record size

// A settings value as this screen takes it: its length and its ruler, or a
// message saying why it is no layout.
bool TakeLayout(const std::string& value, int& length, std::string& ruler) {
  if (TakeLayoutValue(value, length, ruler).ok()) return true;
  ShowMessage("The settings file holds no record layout");
  return false;
}

// One layout value from a ".FMT" file; false when none was loaded.
bool LoadLayout(std::string& value) {
  std::vector<std::string> values(1);
  const SettingsCheck check = [](std::span<std::string> read) {
    return CheckRecordLayout(read[0]);
  };
  // The caller's value is written only after a load that returned 0, so a load that fails leaves
  // it as it was.
  if (LoadSettings(kLayoutExt, values, check) != 0) return false;
  value = values[0];
  return true;
}

class FixedScreen {
 public:
  void Run();

 private:
  bool FindRecordLength();
  bool AskRecordLength();
  bool SetUp();
  void Draw();
  // The view drawn and the key read with the block cursor on the column.
  int NextKey();
  // The ruler's keys: Enter, the blank, Del and the arrows.
  void RulerKey(int code);
  KeyOutcome Load();
  KeyOutcome Go();

  // A delimiter_ of 0 means the records follow one another without line ends; otherwise it holds
  // the line end's byte count. The sample and the run must get the same pair.
  int length_ = 0, delimiter_ = 0;
  std::string ruler_;
  QuoteMode mode_ = QuoteMode::kNeeded;
  FixedSample sample_;
  RulerView view_;
};

void FixedScreen::Run() {
  HelpTag = kTag;
  DrawOperationScreen(1);
  OpenWindow(9, 5, 12, 75, 1, WindowFg, WindowBg, GrowWindows, 0, WindowText, "");
  ShowHelpLine("Divide Record into Fields");
  // The order matters: SetUp opens the sample with the length and delimiter that FindRecordLength
  // stores.
  if (!FindRecordLength() || !SetUp()) return;
  OperationKeys keys;
  keys.read = [this] { return NextKey(); };
  keys.other_key = [this](int code) {
    RulerKey(code);
    return KeyOutcome::kStay;
  };
  // F5 and F10 are not wrapped in Staying because Load and Go can end the screen and return their
  // own outcome.
  keys.f_keys[5] = [this] { return Load(); };
  keys.f_keys[6] = Staying([this] {
    const std::string value = LayoutValue(length_, ruler_);
    SaveSettings(kLayoutExt, std::span<const std::string>(&value, 1));
  });
  keys.f_keys[7] = Staying([this] {
    if (!sample_.Prior()) ErrorBuzz();
  });
  keys.f_keys[8] = Staying([this] {
    if (!sample_.Next()) ErrorBuzz();
  });
  keys.f_keys[10] = [this] { return Go(); };
  // Esc has to close the sample here; Load, Go and a failed SetUp close it themselves.
  keys.escape = [this] { sample_.Close(); };
  keys.drop_keys_on_leaving = true;
  RunOperationKeys(keys);
}

// Drawing before each wait is what makes the last key's change visible, so RulerKey needs no
// drawing of its own. The block cursor shows only during the wait.
int FixedScreen::NextKey() {
  Draw();
  TheConsole().SetCursor(10, view_.screen(), CursorShape::kBlock);
  const std::string k = WaitKey();
  TheConsole().SetCursor(0, 0, CursorShape::kHidden);
  return KeyCode(k);
}

// The length of the first line when the list has line ends; otherwise asked.
bool FixedScreen::FindRecordLength() {
  RecordReader reader;
  FileStatus st = reader.Open(ListFileName());
  std::optional<int> line;
  int line_end = 2;
  if (st.ok()) {
    const std::string_view head = reader.Peek(kLineEndProbeBytes);
    line = FirstLineLength(head);
    line_end = LineEndBytesOf(head);
  }
  // Closes only after a good open, so an open error is not overwritten by the status of the close.
  if (st.ok()) st = reader.Close();
  if (!st.ok()) {
    ReportFileError(st);
    return false;
  }
  if (!line) {
    delimiter_ = 0;
    return AskRecordLength();
  }
  if (*line == 0) {
    ShowMessage("The first line is empty: no record length");
    return false;
  }
  length_ = *line;
  delimiter_ = line_end;
  return true;
}

// Takes the length from typed digits or from a layout picked with F5, which fills the ruler as
// well. Esc gives false. The saved screen comes back either way.
bool FixedScreen::AskRecordLength() {
  pushscr();
  DimScreen();
  OpenWindow(10, 10, 10, 37, 1, WindowFg, WindowBg, GrowWindows, 0, WindowText, "");
  PrintAt("Record Size   :", 10, 11, WindowText);
  ShowHelpLine("Enter Record Length or Press F5 to Pick Settings File");
  bool done = false;
  for (;;) {
    std::string text(4, ' ');
    Locate(10, 26);
    const int code = EditLineKeys(text, char_class::kDigits, HelpTag);
    if (code == key::kEsc) break;
    if (code == key::kEnter) {
      const int typed = WidthOfLengthText(text);  // its digits; none gives 0
      // Four digits could give up to 9999, so 5000 is refused here, as is 0 from an empty entry;
      // the loop then asks again with a blank text.
      if (typed >= 1 && typed <= kMaxTypedLength) {
        length_ = typed;
        done = true;
        break;
      }
    } else if (code == -key::kF5) {
      std::string value;
      if (LoadLayout(value) && TakeLayout(value, length_, ruler_)) {
        done = true;
        break;
      }
    }
  }
  popscr();
  return done;
}

bool FixedScreen::SetUp() {
  const FileStatus st = sample_.Open(ListFileName(), length_, delimiter_);
  if (!st.ok()) {
    sample_.Close();
    ReportFileError(st);
    return false;
  }
  // Gives the ruler one cell for each record column, which RulerKey needs to index it: 60 marks
  // for a length of 80 gain 20 blanks.
  ruler_.resize(size_t(length_), ' ');  // marks beyond the record are never used
  view_ = RulerView(length_);
  Draw();
  // On a later pass Esc keeps the mode chosen before, not the initial kNeeded.
  const int choice = AskMenu("DELIMITED_QUOTES");  // Needed first; Esc keeps the mode
  HelpTag = kTag;
  if (choice == 1) mode_ = QuoteMode::kNeeded;
  if (choice == 2) mode_ = QuoteMode::kAlways;
  return true;
}

// The visible part of a text from column `first` on, blanks past its end.
std::string ViewOf(const std::string& text, int first) {
  std::string part(RulerView::kWidth, ' ');
  // Columns count from 1 and string positions from 0. A start past the end of the text skips the
  // copy and leaves a full row of blanks.
  const size_t from = size_t(first - 1);
  if (from < text.size()) {
    const size_t shown = std::min(part.size(), text.size() - from);
    part.replace(0, shown, text, from, shown);
  }
  return part;
}

void FixedScreen::Draw() {
  // Blanking the row first keeps the end of a longer record from showing behind a shorter one.
  PrintRepeat(' ', RulerView::kWidth, 10, 5, WindowText);
  PrintBytesOfText(sample_.record(), size_t(view_.first() - 1), RulerView::kWidth, 10, 5,
                   WindowText);
  PrintAt(ViewOf(ruler_, view_.first()), 11, 5, WindowText);
  std::string col = " Col:     ";
  col.replace(5, std::string::npos, SignedDecimal(view_.column()));
  // Padding to ten characters wipes digits left by a longer number, as when the column goes from
  // 100 back to 99.
  col.resize(std::max<size_t>(col.size(), 10), ' ');
  PrintAt(col, 8, 6, WindowText);
  PrintAt(SampleLabel(sample_.number()), 13, 15, WindowText);
  std::string size = "\xB4 Record Length:      \xC3";
  // Overwrites as many blanks as the number has characters, up to six, so the closing border
  // character stays in its place.
  size.replace(16, std::min<size_t>(6, SignedDecimal(length_).size()), SignedDecimal(length_));
  PrintAt(size, 13, 47, WindowText);
}

void FixedScreen::RulerKey(int code) {
  // Taken before the view moves: the blank key clears the old column and then steps right, while
  // Del clears it and stays.
  const size_t at = size_t(view_.column() - 1);
  switch (code) {
    case key::kEnter:
      ruler_[at] = MarkForEnter(ruler_, view_.column());
      break;
    case ' ':
      ruler_[at] = ' ';
      view_.Right();
      break;
    case -key::kDel:
      ruler_[at] = ' ';
      break;
    case -key::kRight:
      view_.Right();
      break;
    case -key::kLeft:
      view_.Left();
      break;
    default:
      break;
  }
}

// The screen is set up again on the layout that F5 loads; it ends when the
// sample cannot be opened again.
KeyOutcome FixedScreen::Load() {
  // Read into locals so that a layout that is turned down leaves the current length and ruler
  // alone.
  std::string value;
  int length = 0;
  std::string ruler;
  if (!LoadLayout(value) || !TakeLayout(value, length, ruler)) return KeyOutcome::kStay;
  // Only a notice: with lines of 80 and a layout of 100, the help appears and the length still
  // becomes 100. Without line ends nothing in the list contradicts the layout, so no notice is
  // given.
  if (delimiter_ > 0 && length != length_) ShowHelp("CONVERT_RECDIFF");
  length_ = length;
  ruler_ = ruler;
  sample_.Close();
  return SetUp() ? KeyOutcome::kStay : KeyOutcome::kLeave;
}

// F10: a valid ruler runs the conversion; the screen ends when it finished.
KeyOutcome FixedScreen::Go() {
  const RulerCheck check = CheckRuler(ruler_, length_);
  if (!check.has_marks) {
    TheConsole().Bell();
    return KeyOutcome::kStay;
  }
  // Shows each fault before going back to the ruler, so the user learns of them together.
  for (const std::string& fault : check.faults) ShowMessage(fault);
  if (!check.valid()) return KeyOutcome::kStay;
  // The run works on the list that the sample holds open, so the sample is closed first.
  sample_.Close();
  const RunOutcome outcome =
      ConvertToDelimited(mode_, length_, delimiter_, FieldTableOf(ruler_, length_));
  HelpTag = kTag;
  if (outcome == RunOutcome::kFinished) return KeyOutcome::kLeave;
  // After an unfinished run the sample is opened again; the marks are kept, but the quote question
  // is asked anew.
  return SetUp() ? KeyOutcome::kStay : KeyOutcome::kLeave;
}

}  // namespace

void ConvertFixed() {
  // A new object for each call, so no ruler or quote mode carries over from an earlier conversion.
  FixedScreen().Run();
}

}  // namespace tabrook
