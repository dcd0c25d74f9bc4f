#include "convert/translate_screen.h"

#include <array>
#include <string>

#include "convert/literal_bytes.h"
#include "convert/literal_run.h"
#include "convert/pairs_form.h"
#include "convert/search_replace.h"
#include "convert/search_replace_run.h"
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
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"
#include "screen/windows.h"
#include "settings/settings_file.h"

namespace tabrook {

namespace {

constexpr size_t kLiteralSampleBytes = 800;
constexpr int kSampleRows = kFieldRows, kSampleCol = 2;
constexpr std::array<int, 6> kExitKeys = {-key::kF7, -key::kF8, -key::kF10,
                                          -key::kF5, -key::kF6, key::kEsc};

struct ModeValues {
  const char* tag;
  const char* ext;
  int key_bar;
  int mask;
};

ModeValues ValuesOf(TranslateMode mode) {
  switch (mode) {
    case TranslateMode::kLiterally:
      return {"TRANSLATE_LITERALLY", ".TRL", key_bar::kSampleChanges,
              char_class::kDigits | char_class::kOthers};
    case TranslateMode::kRecords:
      return {"TRANSLATE_RECORDS", ".TRR", key_bar::kStandard, char_class::kAll};
    case TranslateMode::kFields:
      break;
  }
  return {"TRANSLATE_FIELDS", ".TRF", key_bar::kStandard, char_class::kAll};
}

class TranslateVisit {
 public:
  explicit TranslateVisit(TranslateMode mode)
      : mode_(mode), literal_(mode == TranslateMode::kLiterally), values_(ValuesOf(mode)) {
    for (std::string& field : form_) field.assign(kPairFieldWidth, ' ');
  }

  void Run() {
    HelpTag = values_.tag;
    DrawOperationScreen(values_.key_bar);
    if (!literal_ && !AcceptDelimitedList()) return;  // works on records
    if (!OpenTheSample()) return;
    ShowTheSample();
    if (mode_ == TranslateMode::kFields && !PickTheField()) return;
    DrawFormHeadings();
    OperationKeys keys;
    keys.read = [this] { return EditForm(); };
    keys.f_keys[5] = Staying([this] { LoadForm(); });
    keys.f_keys[6] = Staying([this] { SaveSettings(values_.ext, form_); });
    keys.f_keys[7] = Staying([this] { ShowPrior(); });
    keys.f_keys[8] = Staying([this] {
      if (!literal_ && SampleNext()) ShowTheSample();
    });
    keys.f_keys[10] = [this] {
      return !pairs_.empty() && RunTheTranslation() ? KeyOutcome::kLeave : KeyOutcome::kStay;
    };
    keys.escape = [this] { CloseTheSample(); };
    RunOperationKeys(keys);
  }

 private:
  // The pairs form until a key that the screen answers; 0 when the form
  // holds an entry that the mode refuses.
  int EditForm() {
    const int code =
        EditPairs(form_, PairsLayout{}, current_, values_.mask, values_.tag, kExitKeys);
    if (code == key::kEsc) return code;
    return RebuildPairs() ? code : 0;
  }

  bool OpenTheSample() {
    if (literal_) return ReadLiteralSample();
    if (!OpenSample()) return false;
    rewrite_ = FieldRewrite(CountFields(SampleRecord()));
    return true;
  }

  void CloseTheSample() {
    if (!literal_) CloseSample();
  }

  // The first bytes of the list file as they are, CR and LF included.
  bool ReadLiteralSample() {
    const FileStatus st = ReadListHead(kLiteralSampleBytes, literal_sample_);
    if (!st.ok()) ReportFileError(st);
    return st.ok();
  }

  void ShowTheSample() {
    if (literal_) {
      std::string shown = literal_sample_;
      PreviewLiteral(shown, pairs_);
      for (int r = 0; r < kSampleRows; ++r) {
        const size_t from = size_t(r) * kPickWidth;
        PrintRepeat(' ', kPickWidth, r + 3, kSampleCol, WindowText);
        PrintBytesOfText(shown, from, kPickWidth, r + 3, kSampleCol, HighlightColour);
      }
      return;
    }
    ShowSampleLabel();
    const std::span<std::string> fields = rewrite_.Split(SampleRecord());
    if (SampleNumber() > 1) ReplacePairsInFields(fields, selected_, pairs_, mask_);
    ShowFieldColumn(kPickWidth, std::span<const std::string>(fields), selected_, top_);
  }

  void ShowPrior() {
    if (literal_)
      ShowTheSample();
    else if (SamplePrior())
      ShowTheSample();
  }

  bool PickTheField() {
    int current = 1;
    const std::span<std::string> fields = rewrite_.Split(SampleRecord());
    {
      const ScopedHelpTag tag;  // the picker takes the help tag
      PickField(std::span<const std::string>(fields), current, top_, "SELECT_FIELD");
    }
    if (current < 1) {
      CloseTheSample();
      return false;
    }
    selected_ = current;
    return true;
  }

  void DrawFormHeadings() {
    PrintAt("Search For", 4, 45, WindowText);
    PrintAt("Replace With", 4, 64, WindowText);
    if (literal_) {
      PrintAt("ASCII Value", 5, 44, WindowText);
      PrintAt("ASCII Value", 5, 65, WindowText);
      ShowHelpLine("Enter ASCII Values (0-255) Delimited By Commas");
    } else {
      PrintAt("String", 5, 47, WindowText);
      PrintAt("String", 5, 67, WindowText);
      ShowHelpLine("Enter Character Strings to Search and Replace");
    }
  }

  // The pairs as the form now holds them. False when the form holds an
  // entry that the mode refuses: the user has been told, and the key that
  // left the form is to have no effect.
  bool RebuildPairs() {
    if (literal_) {
      pairs_ = LiteralPairsFromForm(form_);
      return true;
    }
    int refused = 0;
    if (mode_ == TranslateMode::kRecords) {
      // A comma would change the fields of the records; each such entry is told.
      refused = FieldsWithComma(form_);
      for (int i = 0; i < refused; ++i) {
        TheConsole().Bell();
        ShowHelp("TRAN_NOCOMMA");
      }
    }
    pairs_ = StringPairsFromForm(form_);
    return refused == 0;
  }

  // True when the screen is to be left: the run went through, or the sample
  // cannot be read again. After Esc, a declined keep question or a file
  // error the sample is record 1 again and the user goes on with the form.
  bool RunTheTranslation() {
    CloseTheSample();
    const RunOutcome outcome =
        literal_ ? RunLiteralTranslation(pairs_) : RunSearchReplace(selected_, pairs_);
    if (outcome == RunOutcome::kFinished) return true;
    if (!OpenTheSample()) return true;
    ShowTheSample();
    return false;
  }

  void LoadForm() {
    pushscr();
    LoadSettings(values_.ext, form_, [literal = literal_](std::span<std::string> values) {
      return TakePairsValues(values, literal);
    });
    popscr();
  }

  const TranslateMode mode_;
  const bool literal_;
  const ModeValues values_;
  std::array<std::string, kPairFields> form_;
  TranslatePairs pairs_;
  int current_ = 1;   // the form field the user is on
  int selected_ = 0;  // the field a Fields-mode run changes; 0 for all
  int top_ = 1;       // the field on the first row of the sample column
  std::string literal_sample_;
  FieldRewrite rewrite_{0};
  std::string mask_;
};

}  // namespace

void TranslateScreen(TranslateMode mode) {
  TranslateVisit(mode).Run();
}

}  // namespace tabrook
