#include "batch/batch_plans.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "batch/batch_presenter.h"
#include "convert/cut_header_names.h"
#include "convert/field_widths.h"
#include "convert/fixed_list.h"
#include "convert/fixed_record.h"
#include "convert/layout_value.h"
#include "convert/literal_run.h"
#include "convert/pairs_form.h"
#include "convert/ruler_marks.h"
#include "convert/search_replace_run.h"
#include "convert/to_delimited_run.h"
#include "convert/to_fixed_run.h"
#include "fields/combine_operation.h"
#include "fields/divide_operation.h"
#include "fields/divide_settings.h"
#include "fields/exception_menu.h"
#include "fields/items_file.h"
#include "filters/filter_run.h"
#include "filters/filter_settings.h"
#include "filters/phone_settings.h"
#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/delimited.h"
#include "lists/file_error.h"
#include "lists/header_record.h"
#include "lists/record_reader.h"
#include "lists/run_presenter.h"
#include "platform/files.h"
#include "platform/interrupt_signals.h"
#include "screen/text_form.h"
#include "settings/settings_file.h"
#include "verify/verify_run.h"

namespace tabrook {

namespace {

using Op = BatchOperation;

bool HeaderRecord(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  int fields = 0;
  if (!CheckBatchRecords(command.list, error) || !FirstRecordFields(command.list, fields, error))
    return false;
  const HeaderChange change =
      command.operation == Op::kHeaderCreate ? HeaderChange::kCreate : HeaderChange::kDelete;
  plan = HeaderRecordPlan(change, fields);
  return true;
}

bool HeaderCut(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  FileInfo info;
  const FileStatus st = TheFileSystem().Stat(ListFileName(), info);
  if (st.ok() && command.cut_bytes >= info.size) {
    // At least one byte stays, as in the screen that marks the cut.
    error = {batch_status::kUsage, std::to_string(command.cut_bytes) +
                                       " bytes would leave nothing of " + command.list + " (" +
                                       std::to_string(info.size) + " bytes)"};
    return false;
  }
  plan = SplitHeaderPlan(command.cut_bytes);
  return true;
}

bool Verify(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  if (!CheckBatchRecords(command.list, error)) return false;
  auto bad = std::make_shared<BadRecords>();
  const FileStatus st =
      bad->Prepare(command.erase_bad, command.dry_run ? RunWrites::kDiscard : RunWrites::kCommit);
  if (!st.ok()) {
    error = {batch_status::kFailed, FileErrorLine(st)};
    return false;
  }
  plan = VerifyPlan(bad, command.fields);
  return true;
}

BatchError Unusable(const std::string& path, const std::string& why) {
  return {batch_status::kUsage, path + " " + why};
}

// The widths a layout file gives for the list's n fields.
bool LoadedWidths(const BatchCommand& command, int n, std::vector<int>& widths, BatchError& error) {
  std::string value, path;
  const SettingsCheck check = [](std::span<std::string> read) { return CheckFieldLayout(read[0]); };
  if (!ReadBatchSettings(command.settings, ".FMT", std::span<std::string>(&value, 1), path, error,
                         check))
    return false;
  const std::optional<std::vector<int>> loaded = WidthsOfLayoutValue(value);
  if (int(loaded->size()) != n) {
    error =
        Unusable(path, "holds " + std::to_string(loaded->size()) + " fields, the first record of " +
                           command.list + " " + std::to_string(n));
    return false;
  }
  widths = *loaded;
  return true;
}

// The widths AutoSize measures over the list, in a scan of its own.
bool MeasuredWidths(const BatchCommand& command, int n, BatchPresenter& presenter,
                    std::vector<int>& widths, BatchError& error) {
  auto measured = std::make_shared<std::vector<int>>();
  const RunOutcome outcome = RunProcessingFrame(AutoSizePlan(!command.include_header, n, measured),
                                                {ListFileName(), DefaultBlockBytes()}, presenter);
  if (outcome == RunOutcome::kFinished) {
    widths = *measured;
    return true;
  }
  error = {batch_status::kFailed, InterruptSignal() != 0 || presenter.errors().empty()
                                      ? "the AutoSize scan was stopped"
                                      : FileErrorLine(presenter.errors().front())};
  return false;
}

// The first record's names that the widths cut, as to-fixed writes them.
bool TellCutHeaderNames(const std::vector<int>& widths, std::vector<std::string>& notes,
                        BatchError& error) {
  const FileStatus st = CutHeaderNames(widths, ListTextForm() == TextForm::kUtf8, notes);
  if (!st.ok()) error = {batch_status::kFailed, FileErrorLine(st)};
  return st.ok();
}

// The layout as the conversion screen's F6 saves it.
bool SaveLayout(const BatchCommand& command, const std::vector<int>& widths,
                std::vector<std::string>& notes, BatchError& error) {
  const std::string path = BatchSettingsPath(command.save_format, ".FMT");
  if (std::count(widths.begin(), widths.end(), 0) > 0)
    notes.push_back("fields of width 0 are not kept in " + path);
  if (command.dry_run) {
    notes.push_back("the layout would be saved in " + path);
    return true;
  }
  const std::string value = LayoutValue(RecordLength(widths), RulerOfWidths(widths));
  const FileStatus st = WriteSettingsFile(path, std::span<const std::string>(&value, 1));
  if (!st.ok()) {
    error = {batch_status::kFailed, FileErrorLine(st) + "; " + command.list + " is as it was"};
    return false;
  }
  notes.push_back("the layout is saved in " + path);
  return true;
}

bool ToFixed(const BatchCommand& command, BatchPresenter& presenter, RunPlan& plan,
             BatchPlanTold& told, BatchError& error) {
  std::vector<std::string>& notes = told.notes;
  int n = command.fields;
  if (!CheckBatchRecords(command.list, error) ||
      (n == 0 && !FirstRecordFields(command.list, n, error)))
    return false;
  if (n == 0) {
    error = {batch_status::kFailed,
             "the first record of " + command.list + " is empty: it has no fields"};
    return false;
  }
  std::vector<int> widths;
  const bool got = command.autosize ? MeasuredWidths(command, n, presenter, widths, error)
                                    : LoadedWidths(command, n, widths, error);
  if (!got) return false;
  // The widths as the screen's three-digit length texts hold them.
  std::vector<bool> capped(widths.size());
  for (size_t i = 0; i < widths.size(); ++i) {
    capped[i] = widths[i] > kMaxFieldWidth;
    if (capped[i])
      notes.push_back("Field " + std::to_string(i + 1) + " is " + std::to_string(widths[i]) +
                      " long: width set to 999");
    widths[i] = WidthOfLengthText(LengthText(widths[i]));
  }
  if (RecordLength(widths) == 0) {
    error = {command.autosize ? batch_status::kFailed : batch_status::kUsage,
             "All widths are 0: no record to write"};
    return false;
  }
  if (command.autosize && !command.include_header && !TellCutHeaderNames(widths, notes, error))
    return false;
  if (!command.save_format.empty() && !SaveLayout(command, widths, notes, error)) return false;
  told.widths = widths;
  plan = ToFixedPlan(widths, !command.no_crlf, std::move(capped));
  return true;
}

// The first bytes of the list, as the conversion screens look at them.
bool ListHead(std::string& head, BatchError& error) {
  RecordReader reader;
  FileStatus st = reader.Open(ListFileName());
  if (st.ok()) head.assign(reader.Peek(kLineEndProbeBytes));
  const FileStatus closed = reader.Close();
  if (st.ok()) st = closed;
  if (!st.ok()) error = {batch_status::kFailed, FileErrorLine(st)};
  return st.ok();
}

bool ToDelimited(const BatchCommand& command, RunPlan& plan, std::vector<std::string>& notes,
                 BatchError& error) {
  std::string head;
  if (!ListHead(head, error)) return false;
  // Records end with line ends when the first line does; it then gives the length.
  const std::optional<int> line = FirstLineLength(head);
  if (line && *line == 0) {
    error = {batch_status::kFailed, "The first line is empty: no record length"};
    return false;
  }
  const int delimiter = line ? LineEndBytesOf(head) : 0;
  std::string value, path, ruler;
  int length = 0;
  const SettingsCheck layout = [](std::span<std::string> read) {
    return CheckRecordLayout(read[0]);
  };
  if (!ReadBatchSettings(command.settings, ".FMT", std::span<std::string>(&value, 1), path, error,
                         layout))
    return false;
  TakeLayoutValue(value, length, ruler);  // checked by `layout` as the file was read
  if (line && *line != length)
    notes.push_back("the record length " + std::to_string(length) + " of " + path +
                    " is not the length of the first line, " + std::to_string(*line) +
                    "; it is used all the same");
  ruler.resize(size_t(length), ' ');  // marks beyond the record are never used
  const RulerCheck check = CheckRuler(ruler, length);
  if (!check.valid()) {
    std::string why = check.has_marks ? "" : "marks no field";
    for (const std::string& fault : check.faults) why += (why.empty() ? "" : "; ") + fault;
    error = Unusable(path, "cannot be used: " + why);
    return false;
  }
  plan = ToDelimitedPlan(command.always_quote ? QuoteMode::kAlways : QuoteMode::kNeeded, length,
                         delimiter, FieldTableOf(ruler, length));
  return true;
}

// The list's field count, with the field options checked against it.
bool ListFields(const BatchCommand& command, int& n, BatchError& error) {
  n = command.fields;
  if (!CheckBatchRecords(command.list, error) ||
      (n == 0 && !FirstRecordFields(command.list, n, error)))
    return false;
  if (command.field > 0 && !CheckBatchField(command.list, "--field", command.field, n, error))
    return false;
  if (command.constant > 0 &&
      !CheckBatchField(command.list, "--constant", command.constant, n, error))
    return false;
  return command.mobile == 0 || CheckBatchField(command.list, "--mobile", command.mobile, n, error);
}

// The pairs of a translate settings file, as the pairs form takes them.
bool LoadedPairs(const BatchCommand& command, TranslatePairs& pairs, BatchError& error) {
  const std::string ext = SettingsExtensionOf(command);
  std::array<std::string, kPairFields> form;
  std::string path;
  const bool literal = ext == ".TRL";
  // A comma in a replace of whole records would change the records' fields.
  const SettingsCheck check = [literal, records = ext == ".TRR"](std::span<std::string> values) {
    for (size_t i = 0; records && i < values.size(); ++i)
      if (values[i].find(',') != std::string::npos)
        return std::optional<SettingsRefusal>(
            SettingsRefusal{int(i) + 1, "a comma, which a replace in whole records cannot take"});
    return TakePairsValues(values, literal);
  };
  if (!ReadBatchSettings(command.settings, ext, form, path, error, check)) return false;
  pairs = literal ? LiteralPairsFromForm(form) : StringPairsFromForm(form);
  if (pairs.empty()) {
    error = Unusable(path, "holds no pairs");
    return false;
  }
  return true;
}

bool Literal(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  TranslatePairs pairs;
  if (!LoadedPairs(command, pairs, error)) return false;
  plan = LiteralTranslationPlan(pairs);
  return true;
}

bool Replace(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  int n = 0;
  if (!ListFields(command, n, error)) return false;
  TranslatePairs pairs;
  if (!LoadedPairs(command, pairs, error)) return false;
  plan = SearchReplacePlan(command.field, pairs, command.fields);
  return true;
}

bool Filter(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  int n = 0;
  if (!ListFields(command, n, error)) return false;
  std::array<std::string, kFilterSettingCount> texts;
  std::string path;
  if (!ReadBatchSettings(command.settings, SettingsExtensionOf(command), texts, path, error,
                         CheckFilterTexts))
    return false;
  FilterSettings settings;
  TakeFilterTexts(settings, texts);
  plan = FilterPlan(command.field, settings.codes, command.fields);
  return true;
}

bool Phone(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  int n = 0;
  if (!ListFields(command, n, error)) return false;
  std::array<std::string, 2> texts;
  std::string path;
  if (!ReadBatchSettings(command.settings, kPhoneExtension, texts, path, error, CheckPhoneTexts))
    return false;
  PhoneSettings settings;
  TakePhoneTexts(settings, texts);
  plan = PhoneFilterPlan(command.field, settings.style, settings.format, command.fields);
  return true;
}

bool Combine(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  int n = 0;
  if (!ListFields(command, n, error)) return false;
  plan = CombinePlan(command.constant, command.mobile, command.delimiter);
  return true;
}

// An exception list that a divide settings file names, read without a screen.
bool ExceptionList(const std::string& path, int line, std::string setting, const char* what,
                   const std::string& ext, std::vector<std::string>& list, BatchError& error) {
  const ItemsReader read = [](const std::string& file, std::vector<std::string>& items) {
    return FileExists(file) && ReadItemsValues(file, items).ok();
  };
  const Status taken = TakeExceptionFile(setting, ext, list, read);
  if (taken.ok()) return true;
  error = {batch_status::kUsage,
           SettingsRefusalText(path, {line, std::string("the ") + what + " file " + taken.why})};
  return false;
}

bool Divide(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  int n = 0;
  if (!ListFields(command, n, error)) return false;
  DivideValues values;
  std::string path;
  if (!ReadBatchSettings(command.settings, kDivideExt, values, path, error, CheckDivideValues))
    return false;
  DivideDirection direction = DivideDirection::kRightToLeft;
  TakeDivideValues(values, kNewFieldName, direction);
  std::vector<std::string> suffixes, prefixes;
  if (!ExceptionList(path, 3, values[kDivideSuffixFile], "suffix", kSuffixExt, suffixes, error) ||
      !ExceptionList(path, 4, values[kDividePrefixFile], "prefix", kPrefixExt, prefixes, error))
    return false;
  plan = DividePlan(direction, command.field, values[kDivideName], {suffixes, prefixes},
                    command.fields == 0);
  return true;
}

}  // namespace

bool MakeBatchPlan(const BatchCommand& command, BatchPresenter& presenter, RunPlan& plan,
                   BatchPlanTold& told, BatchError& error) {
  switch (command.operation) {
    case Op::kVerify:
      return Verify(command, plan, error);
    case Op::kHeaderCreate:
    case Op::kHeaderDelete:
      return HeaderRecord(command, plan, error);
    case Op::kHeaderCut:
      return HeaderCut(command, plan, error);
    case Op::kToFixed:
      return ToFixed(command, presenter, plan, told, error);
    case Op::kToDelimited:
      return ToDelimited(command, plan, told.notes, error);
    case Op::kLiteral:
      return Literal(command, plan, error);
    case Op::kReplace:
      return Replace(command, plan, error);
    case Op::kFilter:
      return Filter(command, plan, error);
    case Op::kPhone:
      return Phone(command, plan, error);
    case Op::kCombine:
      return Combine(command, plan, error);
    case Op::kDivide:
      return Divide(command, plan, error);
  }
  return false;
}

}  // namespace tabrook
