/*
 * Lets the user set up a divide: pick a field of record 1, adjust four settings against a live
 * sample, then start the run or leave. The settings live twice, as texts in one array that is
 * shown, saved and loaded, and as the direction and word lists that the divider works with, so
 * whatever changes one has to change the other. The sample is computed by the same divider class
 * as the run, from these same members.
 */
#include <array>
#include <string>
#include <vector>

#include "fields/divide_fields.h"
#include "fields/divide_operation.h"
#include "fields/divide_settings.h"
#include "fields/exception_menu.h"
#include "fields/items_file.h"
#include "fields/setting_entry.h"
#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/delimited.h"
#include "lists/operation_keys.h"
#include "lists/operation_screen.h"
#include "lists/record_sample.h"
#include "platform/console.h"
#include "screen/background.h"
#include "screen/field_editor.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/menu.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "settings/settings_file.h"

namespace tabrook {

namespace {

constexpr int kValueCol = 69, kValueWidth = 11;
constexpr int kNameMask = char_class::kLetters | char_class::kDigits | char_class::kOthers;

class DivideScreen {
 public:
  // The field is picked first, on the undivided sample, because the sample that follows depends on
  // field_. OpenSample comes before the first use of SampleRecord.
  void Run() {
    HelpTag = "DIVIDE";
    DrawOperationScreen(key_bar::kStandard);
    if (!AcceptDelimitedList()) return;
    if (!OpenSample()) return;
    // The field count of record 1 sets the layout for later records too: they are split by this
    // count, not by their own.
    first_count_ = CountFields(SampleRecord());
    ShowSample();
    SplitFields(SampleRecord(), first_count_, record1_);
    int current = 1;
    PickField(std::span<const std::string_view>(record1_), current, top_, "SELECT_FIELD");
    // A value below 1 means that no field was picked, so the sample opened above is closed before
    // leaving.
    if (current < 1) {
      CloseSample();
      return;
    }
    field_ = current;
    HelpTag = "DIVIDE_FIELD";
    DrawTitleBar();
    ShowSample();
    PrintAt("1) Name For New Field    :    ", 8, 42, WindowText);
    PrintAt("2) Search Direction      :    ", 10, 42, WindowText);
    PrintAt("3) Suffix Exception File :    ", 12, 42, WindowText);
    PrintAt("4) Prefix Exception File :    ", 14, 42, WindowText);
    // The labels end in blanks that reach column 71, while the values start at column 69, so the
    // values must be drawn after them.
    ShowValues();
    ShowHelpLine("Define Settings By Pressing '1' thru '4'");
    OperationKeys keys;
    keys.settings = 4;
    keys.ask_setting = [this](int setting) { AskSetting(setting); };
    keys.show_settings = [this] { ShowValues(); };
    keys.f_keys[5] = Staying([this] { Load(); });
    keys.f_keys[6] = Staying([this] { SaveSettings(kDivideExt, values_); });
    SetSampleKeys(keys, [this] { ShowSample(); });
    keys.f_keys[10] = [this] {
      // The sample is closed before the run rewrites the list. The screen is then left whatever
      // RunDivide gives, and the plan copies the word lists it is handed.
      CloseSample();
      RunDivide(direction_, field_, values_[kDivideName], {suffixes_, prefixes_});
      return KeyOutcome::kLeave;
    };
    keys.drop_keys_on_leaving = true;
    RunOperationKeys(keys);
  }

 private:
  void AskSetting(int setting) {
    // Settings are counted from 0 here, so key '1' arrives as 0 and asks for the name.
    switch (setting) {
      case 0:
        AskName();
        break;
      case 1:
        AskDirection();
        break;
      case 2:
        ExceptionMenu({"SUFFIX_EXCEPTION", "SUFFIX EXCEPTIONS", kSuffixExt}, suffixes_,
                      values_[kDivideSuffixFile]);
        break;
      default:
        ExceptionMenu({"PREFIX_EXCEPTION", "PREFIX EXCEPTIONS", kPrefixExt}, prefixes_,
                      values_[kDividePrefixFile]);
        break;
    }
  }

  void AskName() {
    std::string text;
    if (!AskSettingText("New Field Name:", kNameMask, text)) return;
    // For a text of blanks alone the search gives npos, npos + 1 wraps to 0 and the whole text is
    // erased; the old name then stays.
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) return;
    values_[kDivideName] = text;
    // The name shows only in record 1, so the sample goes back there to display it.
    Restart();
  }

  void AskDirection() {
    const int choice = AskMenu("DIVIDE_DIR");
    if (choice == 1) {
      direction_ = DivideDirection::kRightToLeft;
      values_[kDivideDirection] = kRightToLeftText;
    } else if (choice == 2) {
      direction_ = DivideDirection::kLeftToRight;
      values_[kDivideDirection] = kLeftToRightText;
    }
  }

  // Loads a ".DIV" file and takes everything from its four values. An
  // exception file that it names and that is missing rings the bell and is
  // not used.
  void Load() {
    pushscr();
    // The name in force is saved before the load can overwrite it; TakeDivideValues falls back on
    // it.
    const std::string name = values_[kDivideName];
    if (LoadSettings(kDivideExt, values_, CheckDivideValues) == 0) {
      TakeDivideValues(values_, name, direction_);
      LoadExceptions(values_[kDivideSuffixFile], kSuffixExt, suffixes_);
      LoadExceptions(values_[kDividePrefixFile], kPrefixExt, prefixes_);
    }
    popscr();
    // This has to follow LoadExceptions, which may have turned a file name into "*DISABLED*".
    ShowValues();
    ShowSample();
  }

  static void LoadExceptions(std::string& setting, const std::string& ext,
                             std::vector<std::string>& list) {
    // ReadItemsFile gives -1 for a file that was read and 0 otherwise, so nonzero is the success
    // here.
    const ItemsReader read = [](const std::string& path, std::vector<std::string>& items) {
      return ReadItemsFile(path, items) != 0;
    };
    if (!TakeExceptionFile(setting, ext, list, read).ok()) TheConsole().Bell();
  }

  // The sample back at record 1.
  void Restart() {
    CloseSample();
    if (OpenSample()) ShowSample();
  }

  void ShowValues() { ShowSettingValues(values_, kValueCol, kValueWidth); }

  // Record 1 with the new name inserted, later records divided, each split
  // into the first record's fields and the new one.
  void ShowSample() {
    ShowSampleLabel();
    if (field_ == 0) {
      SplitFields(SampleRecord(), first_count_, shown_);
    } else {
      // The divider is built anew for each drawing because it only views the word lists, which a
      // setting may have replaced since.
      FieldDivider divider(direction_, field_, {suffixes_, prefixes_});
      // The divider's view ends with the divider, so the record is copied into a member that
      // outlives this call.
      divided_ = SampleNumber() == 1 ? divider.InsertName(SampleRecord(), values_[kDivideName])
                                     : divider.Divide(SampleRecord());
      // A divided record has one field more: with 5 fields in record 1 the column gets 6.
      SplitFields(divided_, first_count_ + 1, shown_);
    }
    ShowFieldColumn(kPickWidth, std::span<const std::string_view>(shown_), field_, top_);
  }

  DivideValues values_ = {kNewFieldName, kRightToLeftText, kDisabled, kDisabled};
  DivideDirection direction_ = DivideDirection::kRightToLeft;
  std::vector<std::string> suffixes_, prefixes_;
  // field_ is 0 until a field is picked, which makes ShowSample show records undivided.
  int field_ = 0, top_ = 1, first_count_ = 0;
  std::vector<std::string_view> record1_, shown_;
  std::string divided_;
};

}  // namespace

// Each call starts from the default settings and empty word lists, since the screen object lasts
// for one call.
void DivideOperation() {
  DivideScreen().Run();
}

}  // namespace tabrook
