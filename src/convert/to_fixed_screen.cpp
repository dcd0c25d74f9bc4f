#include "convert/to_fixed_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "convert/cut_header_names.h"
#include "convert/field_widths.h"
#include "convert/fixed_record.h"
#include "convert/layout_value.h"
#include "convert/to_fixed_run.h"
#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/delimited.h"
#include "lists/file_error.h"
#include "lists/operation_keys.h"
#include "lists/operation_screen.h"
#include "lists/record_sample.h"
#include "platform/console.h"
#include "screen/field_editor.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/menu.h"
#include "screen/message.h"
#include "screen/primitives.h"
#include "screen/text_form.h"
#include "settings/settings_file.h"

namespace tabrook {

namespace {

constexpr const char* kTag = "CONVERT_DELIMITED";
constexpr int kFieldWidth = 34;  // the field column, left of the length texts
constexpr int kLengthCol = 37;
constexpr int kDividerCol = 36;
const std::string kBlankLength = "   ";

class DelimitedScreen {
 public:
  void Run();

 private:
  bool Start();
  void ShowSample();
  void DrawDivider();
  void DrawLengths();
  int EditLengths();
  void StepDown();
  // Each width as its length text; a width too wide for three digits is
  // shown as 999 and named in a message.
  void SetLengths(const std::vector<int>& widths);
  std::vector<int> Widths(bool& any_blank) const;
  void AutoSize(bool& leave);
  // F10: the conversion, once every field has a width and the record has
  // a length.
  KeyOutcome Go();
  // The run, then the header names that the widths cut.
  void Convert(const std::vector<int>& widths);
  void Load();
  void Save(const std::vector<int>& widths);

  int n_ = 0;
  std::vector<std::string_view> fields_;  // the sample's fields
  std::vector<std::string> lengths_;      // three characters each
  int current_ = 1, top_ = 1;
  bool crlf_ = true;
  std::vector<bool> capped_;      // the widths set to 999 because the values are longer
  bool header_excluded_ = false;  // AutoSize left the first record out as a header
};

void DelimitedScreen::Run() {
  if (!Start()) return;
  OperationKeys keys;
  keys.read = [this] { return EditLengths(); };
  keys.f_keys[3] = [this] {
    bool leave = false;
    AutoSize(leave);
    if (leave) CloseSample();
    return leave ? KeyOutcome::kLeave : KeyOutcome::kStay;
  };
  keys.f_keys[5] = Staying([this] { Load(); });
  keys.f_keys[6] = Staying([this] {
    bool any_blank = false;
    Save(Widths(any_blank));
  });
  SetSampleKeys(keys, [this] { ShowSample(); });
  keys.f_keys[10] = [this] { return Go(); };
  RunOperationKeys(keys);
}

KeyOutcome DelimitedScreen::Go() {
  bool any_blank = false;
  const std::vector<int> widths = Widths(any_blank);
  if (any_blank) {
    Buzz();
  } else if (RecordLength(widths) == 0) {
    ShowMessage("All widths are 0: no record to write");
  } else {
    CloseSample();
    Convert(widths);
    return KeyOutcome::kLeave;
  }
  return KeyOutcome::kStay;
}

// The screen, the sample and the CR-LF question; false when the operation
// ends before the widths are asked for.
bool DelimitedScreen::Start() {
  HelpTag = kTag;
  DrawOperationScreen(key_bar::kAutoSize);
  ShowHelpLine("Enter Field Lengths");
  DrawDivider();
  if (!AcceptDelimitedList()) return false;
  if (!OpenSample()) return false;
  n_ = CountFields(SampleRecord());
  if (n_ == 0) {
    ShowMessage("The first record is empty: it has no fields");
    CloseSample();
    return false;
  }
  ShowSample();
  lengths_.assign(size_t(n_), kBlankLength);

  const int choice = AskMenu("CR-LF_DELIMITER");  // "Line End" first
  HelpTag = kTag;
  if (choice < 1) {
    CloseSample();
    return false;
  }
  crlf_ = choice == 1;
  return true;
}

void DelimitedScreen::ShowSample() {
  ShowSampleLabel();
  SplitFields(SampleRecord(), n_, fields_);
  ShowFieldColumn(kFieldWidth, fields_, 0, 1);
  DrawDivider();
}

void DelimitedScreen::DrawDivider() {
  PrintAt("\xC2", 2, kDividerCol, WindowText);
  for (int row = 3; row <= 23; ++row) PrintAt("\xB3", row, kDividerCol, WindowText);
  PrintAt("\xC1", 24, kDividerCol, WindowText);
}

void DelimitedScreen::DrawLengths() {
  ShowFieldColumn(kFieldWidth, fields_, current_, top_);
  for (int r = 0; r < kFieldRows; ++r) {
    const int field = top_ + r;
    if (field > n_) {
      PrintAt(kBlankLength, 3 + r, kLengthCol, WindowText);
      continue;
    }
    PrintAt(lengths_[size_t(field - 1)], 3 + r, kLengthCol,
            field == current_ ? HighlightColour : WindowText);
  }
}

void DelimitedScreen::StepDown() {
  if (current_ >= n_) return;
  ++current_;
  if (current_ > top_ + kFieldRows - 1) ++top_;
}

// Edits the length texts until a key that the screen itself answers.
int DelimitedScreen::EditLengths() {
  const int saved_row = CursorRow(), saved_col = CursorCol();
  for (;;) {
    DrawLengths();
    Locate(3 + current_ - top_, kLengthCol);
    EditOptions(" ", true, false, false, FastVideo);
    EditStart(1, false);
    std::string& text = lengths_[size_t(current_ - 1)];
    std::string buffer = text;
    int length = int(buffer.find_last_not_of(' ') + 1);  // npos + 1 is 0
    const int code = EditField(buffer, length, char_class::kDigits, false, HighlightColour);
    std::string entry = buffer.substr(0, size_t(length));
    entry.erase(entry.find_last_not_of(' ') + 1);
    text = std::string(3 - entry.size(), ' ') + entry;

    switch (code) {
      case -key::kDown:
      case key::kEnter:
        StepDown();
        break;
      case -key::kUp:
        if (current_ > 1) {
          --current_;
          if (current_ < top_) --top_;
        }
        break;
      case -key::kF1:
        ShowHelp(kTag);
        break;
      case -key::kF3:
      case -key::kF5:
      case -key::kF6:
      case -key::kF7:
      case -key::kF8:
      case -key::kF10:
      case key::kEsc:
        Locate(saved_row, saved_col);
        return code;
      default:
        break;
    }
  }
}

void DelimitedScreen::SetLengths(const std::vector<int>& widths) {
  capped_.assign(lengths_.size(), false);
  for (size_t i = 0; i < lengths_.size() && i < widths.size(); ++i) {
    lengths_[i] = LengthText(widths[i]);
    capped_[i] = widths[i] > kMaxFieldWidth;
    if (widths[i] > kMaxFieldWidth) {
      ShowMessage("Field " + std::to_string(i + 1) + " is " + std::to_string(widths[i]) +
                  " long: width set to 999");
    }
  }
}

std::vector<int> DelimitedScreen::Widths(bool& any_blank) const {
  std::vector<int> widths;
  any_blank = false;
  for (const std::string& text : lengths_) {
    widths.push_back(WidthOfLengthText(text));
    any_blank = any_blank || text == kBlankLength;
  }
  return widths;
}

void DelimitedScreen::AutoSize(bool& leave) {
  const int choice = AskMenu("AUTOSIZE_HEADER");  // "Exclude" first
  HelpTag = kTag;
  if (choice < 1) return;
  std::vector<int> widths;
  const RunOutcome outcome = AutoSizeScan(choice == 1, widths, n_);
  if (outcome == RunOutcome::kFinished) {
    SetLengths(widths);
    header_excluded_ = choice == 1;
  }
  leave = outcome == RunOutcome::kAborted;
}

void DelimitedScreen::Convert(const std::vector<int>& widths) {
  // A width set to 999 that the user has since changed is theirs.
  std::vector<bool> capped(widths.size());
  for (size_t i = 0; i < widths.size() && i < capped_.size(); ++i)
    capped[i] = capped_[i] && widths[i] == kMaxFieldWidth;
  // The names are read before the run rewrites the first record; a list
  // that cannot be read fails the run, which tells why.
  std::vector<std::string> header_cuts;
  if (header_excluded_) CutHeaderNames(widths, ListTextForm() == TextForm::kUtf8, header_cuts);
  if (ConvertToFixed(widths, crlf_, std::move(capped)) != RunOutcome::kFinished) return;
  for (std::string& text : header_cuts) {
    text[0] = 'T';
    ReportRunNotice(text);
  }
}

void DelimitedScreen::Load() {
  std::string value;
  const SettingsCheck check = [](std::span<std::string> read) { return CheckFieldLayout(read[0]); };
  if (LoadSettings(kLayoutExt, std::span<std::string>(&value, 1), check) != 0) return;
  const std::optional<std::vector<int>> widths = WidthsOfLayoutValue(value);
  if (!widths || int(widths->size()) != n_) {
    ShowHelp("FIELDS_MISCOUNT");
    return;
  }
  SetLengths(*widths);
}

void DelimitedScreen::Save(const std::vector<int>& widths) {
  const std::string value = LayoutValue(RecordLength(widths), RulerOfWidths(widths));
  if (SaveSettings(kLayoutExt, std::span<const std::string>(&value, 1)) != 0) return;
  // The ruler has no place for a field of width 0: loaded here again the
  // file would miss fields, so the user hears of it now.
  if (std::count(widths.begin(), widths.end(), 0) > 0)
    ShowMessage("Fields of width 0 are not kept in the file");
}

}  // namespace

void ConvertDelimited() {
  DelimitedScreen().Run();
}

}  // namespace tabrook
