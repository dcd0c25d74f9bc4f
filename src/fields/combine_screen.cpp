/*
 * Lets the user choose a constant field, a mobile field and a delimiter, previews the combination
 * on sample records and starts the run. The choices live in the screen object: picking a field or
 * entering a delimiter changes them and reopens the sample, and each redraw combines the sample
 * record with their current values. The run takes the same values once both fields are chosen.
 */
#include <array>
#include <string>
#include <vector>

#include "fields/combine_fields.h"
#include "fields/combine_operation.h"
#include "fields/setting_entry.h"
#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/delimited.h"
#include "lists/operation_keys.h"
#include "lists/operation_screen.h"
#include "lists/record_sample.h"
#include "screen/field_editor.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"

namespace tabrook {

namespace {

const char* const kNotSelected = "Not Selected";
constexpr int kValueCol = 61, kValueWidth = 18;
constexpr int kDelimiterMask =
    char_class::kLetters | char_class::kDigits | char_class::kOthers | char_class::kBlank;

// A blank or an empty delimiter would be invisible among the settings, so each is shown as a word.
std::string DelimiterText(const std::string& delimiter) {
  if (delimiter.empty()) return "Null";
  if (delimiter == " ") return "Space";
  return delimiter;
}

class CombineScreen {
 public:
  void Run() {
    HelpTag = "COMBINE";
    DrawOperationScreen(key_bar::kSamplesOnly);
    if (!AcceptDelimitedList()) return;
    PrintAt("1) Constant Field:    ", 8, 42, WindowText);
    PrintAt("2) Mobile Field  :    ", 10, 42, WindowText);
    PrintAt("3) Delimiter     :    ", 12, 42, WindowText);
    ShowValues();
    ShowHelpLine("Define Settings By Pressing '1' thru '3'");
    if (!OpenSample()) return;
    ShowSample();
    OperationKeys keys;
    keys.settings = 3;
    keys.ask_setting = [this](int setting) { AskSetting(setting); };
    keys.show_settings = [this] { ShowValues(); };
    SetSampleKeys(keys, [this] { ShowSample(); });
    keys.f_keys[10] = [this] { return Go(); };
    keys.drop_keys_on_leaving = true;
    RunOperationKeys(keys);
  }

 private:
  void AskSetting(int setting) {
    // Settings count from 0 here, while the screen labels them from 1. The other role's field goes
    // along so that one field cannot fill both roles.
    if (setting == 0) Pick(constant_, mobile_, 0);
    if (setting == 1) Pick(mobile_, constant_, 1);
    if (setting == 2) AskDelimiter();
  }

  // F10: nothing before both fields are chosen. The screen stays after a
  // run that did not finish, with the sample back at record 1.
  KeyOutcome Go() {
    if (constant_ < 1 || mobile_ < 1) return KeyOutcome::kStay;
    // The sample is closed before the run rewrites the list; only a run that did not finish opens
    // it again.
    CloseSample();
    if (RunCombine(constant_, mobile_, delimiter_) == 0) return KeyOutcome::kLeave;
    return Restart() ? KeyOutcome::kStay : KeyOutcome::kLeave;
  }

  // Picks the field for one role from record 1, shown uncombined; the field
  // of the other role is refused.
  void Pick(int& field, int other, int shown) {
    // Clearing the choice first makes the redraw in Restart show the record uncombined, since a
    // field number of 0 leaves it as it is. It also means that leaving the picker without a choice
    // drops the earlier one, and F10 then does nothing.
    field = 0;
    shown_[size_t(shown)] = kNotSelected;
    if (!Restart()) return;
    SplitFields(SampleRecord(), CountFields(SampleRecord()), record1_);
    const ScopedHelpTag tag;  // the picker takes the help tag
    for (;;) {
      int current = 1, top = 1;
      PickField(std::span<const std::string_view>(record1_), current, top, "SELECT_FIELD");
      if (current >= 1 && current == other) {
        Buzz();
        continue;
      }
      if (current >= 1) {
        field = current;
        // The text is copied because record1_ holds only views, which last no longer than the
        // record they were cut from.
        shown_[size_t(shown)] = std::string(record1_[size_t(current - 1)]);
      }
      break;
    }
  }

  void AskDelimiter() {
    std::string text;
    if (!AskSettingText("Soft Delimiter:", kDelimiterMask, text)) return;
    delimiter_ = text;
    shown_[2] = DelimiterText(delimiter_);
    Restart();
  }

  // The sample back at record 1.
  bool Restart() {
    CloseSample();
    if (!OpenSample()) return false;
    ShowSample();
    return true;
  }

  void ShowValues() { ShowSettingValues(shown_, kValueCol, kValueWidth); }

  void ShowSample() {
    ShowSampleLabel();
    // The combination is made on a copy kept in a member, because the views in sample_ point into
    // it. With constant 2, mobile 4 and a blank as delimiter, A,B,C,D is shown as A,B D,C.
    combined_ = SampleRecord();
    CombineFields(combined_, mobile_, constant_, delimiter_);
    SplitFields(combined_, CountFields(combined_), sample_);
    const int current = constant_ > 0 || mobile_ > 0 ? 1 : 0;
    ShowFieldColumn(kPickWidth, std::span<const std::string_view>(sample_), current, 1);
  }

  int constant_ = 0, mobile_ = 0;
  std::string delimiter_ = " ";
  std::array<std::string, 3> shown_ = {kNotSelected, kNotSelected, "Space"};
  std::string combined_;
  std::vector<std::string_view> sample_, record1_;
};

}  // namespace

void CombineOperation() {
  CombineScreen().Run();
}

}  // namespace tabrook
