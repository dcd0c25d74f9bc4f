/*
 * Makes the RunPlan of one command. MakeBatchPlan picks a function by the operation; that function
 * checks the list, reads and checks the settings file if the operation has one, and hands the
 * values to a plan builder. Functions return at the first BatchError and assign `plan` only as
 * their last step, so after a failure it holds what the caller put there. Some steps go by the
 * current list (ListFileName, ReadListHead) and others by command.list, so the list must have been
 * made current beforehand. ToFixed alone may run a scan or write a settings file on the way.
 */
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
#include "lists/run_presenter.h"
#include "platform/files.h"
#include "platform/interrupt_signals.h"
#include "screen/text_form.h"
#include "settings/settings_file.h"
#include "verify/verify_run.h"

namespace tabrook {

namespace {

using Op = BatchOperation;

// Both header operations need the first record's field count, which is read only after the
// line-end check has passed.
BatchError HeaderRecord(const BatchCommand& command, RunPlan& plan) {
  int fields = 0;
  BatchError error = CheckBatchRecords(command.list);
  if (error.ok()) error = FirstRecordFields(command.list, fields);
  if (!error.ok()) return error;
  const HeaderChange change =
      command.operation == Op::kHeaderCreate ? HeaderChange::kCreate : HeaderChange::kDelete;
  plan = HeaderRecordPlan(change, fields);
  return {};
}

// Refuses a cut that would take the whole list: with 500 bytes a cut of 500 is refused, and one of
// 499 passes and leaves a single byte. When Stat fails or the size is negative the check is passed
// over and the plan is made all the same.
BatchError HeaderCut(const BatchCommand& command, const StreamList* stream, RunPlan& plan) {
  FileInfo info;
  FileStatus st = TheFileSystem().Stat(ListFileName(), info);
  // For a streamed list the size comes from the stream instead; a negative one counts as not
  // known.
  if (stream) info.size = stream->list_bytes();
  if (st.ok() && info.size >= 0 && command.cut_bytes >= info.size) {
    // At least one byte stays, as in the screen that marks the cut.
    return {batch_status::kUsage, std::to_string(command.cut_bytes) +
                                      " bytes would leave nothing of " + command.list + " (" +
                                      std::to_string(info.size) + " bytes)"};
  }
  plan = SplitHeaderPlan(command.cut_bytes);
  return {};
}

// The line ends are checked before Prepare, so a list that is refused never gets that far. The
// BadRecords object is shared with the plan because the plan is used after this function has
// returned.
BatchError Verify(const BatchCommand& command, RunPlan& plan) {
  if (BatchError error = CheckBatchRecords(command.list); !error.ok()) return error;
  auto bad = std::make_shared<BadRecords>();
  const FileStatus st =
      bad->Prepare(command.erase_bad, command.dry_run ? RunWrites::kDiscard : RunWrites::kCommit);
  if (!st.ok()) return {batch_status::kFailed, FileErrorLine(st)};
  // The field count goes in as the command gives it; a 0 is not replaced by the first record's
  // count here.
  plan = VerifyPlan(bad, command.fields);
  return {};
}

// The message starts with the settings file's path, so `why` must read on from it, as in "holds no
// pairs".
BatchError Unusable(const std::string& path, const std::string& why) {
  return {batch_status::kUsage, path + " " + why};
}

// The widths a layout file gives for the list's n fields.
BatchError LoadedWidths(const BatchCommand& command, int n, std::vector<int>& widths) {
  std::string value, path;
  // Runs inside ReadBatchSettings on the one value read, so a layout it refuses ends the command
  // before any widths are taken from it.
  const SettingsCheck check = [](std::span<std::string> read) { return CheckFieldLayout(read[0]); };
  if (BatchError error = ReadBatchSettings(command.settings, ".FMT",
                                           std::span<std::string>(&value, 1), path, check);
      !error.ok())
    return error;
  const std::optional<std::vector<int>> loaded = WidthsOfLayoutValue(value);
  // The numbers must match exactly: a layout of 5 fields is refused for a list of 6, and so is one
  // of 7.
  if (int(loaded->size()) != n)
    return Unusable(path, "holds " + std::to_string(loaded->size()) +
                              " fields, the first record of " + command.list + " " +
                              std::to_string(n));
  widths = *loaded;
  return {};
}

// The widths AutoSize measures over the list, in a scan of its own.
BatchError MeasuredWidths(const BatchCommand& command, const StreamList* stream, int n,
                          BatchPresenter& presenter, std::vector<int>& widths) {
  // The plan fills this vector while the frame runs; it is shared so that the widths can be read
  // once the frame has returned.
  auto measured = std::make_shared<std::vector<int>>();
  RunInputs inputs{ListFileName(), DefaultBlockBytes()};
  if (stream) stream->ReadOn(inputs);
  const RunOutcome outcome =
      RunProcessingFrame(AutoSizePlan(!command.include_header, n, measured), inputs, presenter);
  if (outcome == RunOutcome::kFinished) {
    // Widths are taken from a finished scan only, since a stopped one has not measured the whole
    // list.
    widths = *measured;
    // The run proper reads standard input again from the same place.
    return stream ? stream->Rewind() : BatchError{};
  }
  // An interrupt is told before a file error, even when both happened; without an interrupt the
  // first file error is the reason.
  return {batch_status::kFailed, InterruptSignal() != 0 || presenter.errors().empty()
                                     ? "the AutoSize scan was stopped"
                                     : FileErrorLine(presenter.errors().front())};
}

// The first record's names that the widths cut, as to-fixed writes them.
BatchError TellCutHeaderNames(const std::vector<int>& widths, std::vector<std::string>& notes) {
  // Expects the widths after they were brought down to the limit, so that the names told are those
  // cut by the widths the run will use.
  const FileStatus st = CutHeaderNames(widths, ListTextForm() == TextForm::kUtf8, notes);
  if (!st.ok()) return {batch_status::kFailed, FileErrorLine(st)};
  return {};
}

// The layout as the conversion screen's F6 saves it.
BatchError SaveLayout(const BatchCommand& command, const std::vector<int>& widths,
                      std::vector<std::string>& notes) {
  const std::string path = BatchSettingsPath(command.save_format, ".FMT");
  // This note comes before the dry-run return, so a dry run tells of the dropped fields too.
  if (std::count(widths.begin(), widths.end(), 0) > 0)
    notes.push_back("fields of width 0 are not kept in " + path);
  if (command.dry_run) {
    notes.push_back("the layout would be saved in " + path);
    return {};
  }
  // The file holds one value, made of the record length (the sum of the widths) and the ruler
  // drawn from them.
  const std::string value = LayoutValue(RecordLength(widths), RulerOfWidths(widths));
  const FileStatus st = WriteSettingsFile(path, std::span<const std::string>(&value, 1));
  // The layout is saved before the run is made, so a failure here can still say that the list was
  // not touched.
  if (!st.ok())
    return {batch_status::kFailed, FileErrorLine(st) + "; " + command.list + " is as it was"};
  notes.push_back("the layout is saved in " + path);
  return {};
}

// The order matters: the widths are found, brought within the limit, checked for an empty record,
// and only then used for the header notes, the saved layout, the summary and the plan. All of
// these therefore see the same widths.
BatchError ToFixed(const BatchCommand& command, const StreamList* stream, BatchPresenter& presenter,
                   RunPlan& plan, BatchPlanTold& told) {
  std::vector<std::string>& notes = told.notes;
  int n = command.fields;
  BatchError error = CheckBatchRecords(command.list);
  // A field count given in the command stands, and the first record is then not read for it.
  if (error.ok() && n == 0) error = FirstRecordFields(command.list, n);
  if (!error.ok()) return error;
  if (n == 0)
    return {batch_status::kFailed,
            "the first record of " + command.list + " is empty: it has no fields"};
  std::vector<int> widths;
  error = command.autosize ? MeasuredWidths(command, stream, n, presenter, widths)
                           : LoadedWidths(command, n, widths);
  if (!error.ok()) return error;
  // The widths as the screen's three-digit length texts hold them.
  std::vector<bool> capped(widths.size());
  // A measured width of 1200 for the third field gives the note "Field 3 is 1200 long: width set
  // to 999", and the text conversion below brings the value down.
  for (size_t i = 0; i < widths.size(); ++i) {
    // Must be noted before the width is overwritten at the end of the loop; afterwards a cut field
    // could not be told from one of exactly the greatest width.
    capped[i] = widths[i] > kMaxFieldWidth;
    if (capped[i])
      notes.push_back("Field " + std::to_string(i + 1) + " is " + std::to_string(widths[i]) +
                      " long: width set to 999");
    widths[i] = WidthOfLengthText(LengthText(widths[i]));
  }
  // With AutoSize the zeros come from the list itself, so the run failed; otherwise they come from
  // the settings file, which makes it a usage error.
  if (RecordLength(widths) == 0)
    return {command.autosize ? batch_status::kFailed : batch_status::kUsage,
            "All widths are 0: no record to write"};
  // Layout files bring no such notes, nor does AutoSize when the header is included.
  if (command.autosize && !command.include_header) error = TellCutHeaderNames(widths, notes);
  // Reached only when no step before it failed, so a refused conversion saves no layout.
  if (error.ok() && !command.save_format.empty()) error = SaveLayout(command, widths, notes);
  if (!error.ok()) return error;
  told.widths = widths;
  plan = ToFixedPlan(widths, !command.no_crlf, std::move(capped));
  return {};
}

// The first bytes of the list, as the conversion screens look at them.
BatchError ListHead(std::string& head) {
  const FileStatus st = ReadListHead(kLineEndProbeBytes, head);
  if (!st.ok()) return {batch_status::kFailed, FileErrorLine(st)};
  return {};
}

// The record length comes from the layout file; the first line only shows whether there are line
// ends and whether its length agrees.
BatchError ToDelimited(const BatchCommand& command, RunPlan& plan,
                       std::vector<std::string>& notes) {
  std::string head;
  if (BatchError error = ListHead(head); !error.ok()) return error;
  // Records end with line ends when the first line does; it then gives the length.
  const std::optional<int> line = FirstLineLength(head);
  if (line && *line == 0)
    return {batch_status::kFailed, "The first line is empty: no record length"};
  // 0 means that records follow one another with nothing between them, so the length alone
  // separates them.
  const int delimiter = line ? LineEndBytesOf(head) : 0;
  std::string value, path, ruler;
  int length = 0;
  const SettingsCheck layout = [](std::span<std::string> read) {
    return CheckRecordLayout(read[0]);
  };
  if (BatchError error = ReadBatchSettings(command.settings, ".FMT",
                                           std::span<std::string>(&value, 1), path, layout);
      !error.ok())
    return error;
  TakeLayoutValue(value, length, ruler);  // checked by `layout` as the file was read
  // With a layout of 80 and a first line of 78 the user gets a note and the plan still uses 80.
  if (line && *line != length)
    notes.push_back("the record length " + std::to_string(length) + " of " + path +
                    " is not the length of the first line, " + std::to_string(*line) +
                    "; it is used all the same");
  // A ruler shorter than the record is filled up with blanks, so CheckRuler and FieldTableOf both
  // get exactly `length` characters.
  ruler.resize(size_t(length), ' ');  // marks beyond the record are never used
  const RulerCheck check = CheckRuler(ruler, length);
  if (!check.valid()) {
    // A ruler without marks is refused even when `faults` is empty. With faults as well, all
    // reasons are joined by "; " into one line.
    std::string why = check.has_marks ? "" : "marks no field";
    for (const std::string& fault : check.faults) why += (why.empty() ? "" : "; ") + fault;
    return Unusable(path, "cannot be used: " + why);
  }
  plan = ToDelimitedPlan(command.always_quote ? QuoteMode::kAlways : QuoteMode::kNeeded, length,
                         delimiter, FieldTableOf(ruler, length));
  return {};
}

// The list's field count, with the field options checked against it.
BatchError ListFields(const BatchCommand& command, int& n) {
  // The count is the command's own, or the first record's when that is 0. An option left at 0 is
  // not checked. The first failure is the one returned, as each later check needs `error` to be
  // ok: field 7 of a list of 5 fields ends it before the constant is looked at.
  n = command.fields;
  BatchError error = CheckBatchRecords(command.list);
  if (error.ok() && n == 0) error = FirstRecordFields(command.list, n);
  if (error.ok() && command.field > 0)
    error = CheckBatchField(command.list, "--field", command.field, n);
  if (error.ok() && command.constant > 0)
    error = CheckBatchField(command.list, "--constant", command.constant, n);
  if (error.ok() && command.mobile != 0)
    error = CheckBatchField(command.list, "--mobile", command.mobile, n);
  return error;
}

// The pairs of a translate settings file, as the pairs form takes them.
BatchError LoadedPairs(const BatchCommand& command, TranslatePairs& pairs) {
  // The extension decides how the file is read: .TRL holds literal pairs, .TRR pairs for whole
  // records, and any extension but .TRL goes through the string form.
  const std::string ext = SettingsExtensionOf(command);
  std::array<std::string, kPairFields> form;
  std::string path;
  const bool literal = ext == ".TRL";
  // A comma in a replace of whole records would change the records' fields.
  const SettingsCheck check = [literal, records = ext == ".TRR"](std::span<std::string> values) {
    for (size_t i = 0; records && i < values.size(); ++i)
      if (values[i].find(',') != std::string::npos)
        return SettingsRefusal{int(i) + 1, "a comma, which a replace in whole records cannot take"};
    return TakePairsValues(values, literal);
  };
  if (BatchError error = ReadBatchSettings(command.settings, ext, form, path, check); !error.ok())
    return error;
  pairs = literal ? LiteralPairsFromForm(form) : StringPairsFromForm(form);
  // A file can pass `check` and still give no pairs, and a run without pairs would have nothing to
  // do.
  if (pairs.empty()) return Unusable(path, "holds no pairs");
  return {};
}

// Neither line ends nor fields are checked here, unlike in the operations that work on fields.
BatchError Literal(const BatchCommand& command, RunPlan& plan) {
  TranslatePairs pairs;
  if (BatchError error = LoadedPairs(command, pairs); !error.ok()) return error;
  plan = LiteralTranslationPlan(pairs);
  return {};
}

// The list is checked before the settings file is read, so a list error is told first.
BatchError Replace(const BatchCommand& command, RunPlan& plan) {
  int n = 0;
  if (BatchError error = ListFields(command, n); !error.ok()) return error;
  TranslatePairs pairs;
  if (BatchError error = LoadedPairs(command, pairs); !error.ok()) return error;
  // `n` served the checks only; the plan gets command.fields, which stays 0 when the command gave
  // no count.
  plan = SearchReplacePlan(command.field, pairs, command.fields);
  return {};
}

// CheckFilterTexts passes the texts while the file is read, so TakeFilterTexts works on values
// already accepted.
BatchError Filter(const BatchCommand& command, RunPlan& plan) {
  int n = 0;
  if (BatchError error = ListFields(command, n); !error.ok()) return error;
  std::array<std::string, kFilterSettingCount> texts;
  std::string path;
  if (BatchError error = ReadBatchSettings(command.settings, SettingsExtensionOf(command), texts,
                                           path, CheckFilterTexts);
      !error.ok())
    return error;
  FilterSettings settings;
  TakeFilterTexts(settings, texts);
  plan = FilterPlan(command.field, settings.codes, command.fields);
  return {};
}

// Goes the way of Filter, but with a fixed extension and two texts, from which the style and the
// format are taken.
BatchError Phone(const BatchCommand& command, RunPlan& plan) {
  int n = 0;
  if (BatchError error = ListFields(command, n); !error.ok()) return error;
  std::array<std::string, 2> texts;
  std::string path;
  if (BatchError error =
          ReadBatchSettings(command.settings, kPhoneExtension, texts, path, CheckPhoneTexts);
      !error.ok())
    return error;
  PhoneSettings settings;
  TakePhoneTexts(settings, texts);
  plan = PhoneFilterPlan(command.field, settings.style, settings.format, command.fields);
  return {};
}

// Has no settings file: the two fields and the delimiter come from the command, and ListFields has
// checked the fields against the list.
BatchError Combine(const BatchCommand& command, RunPlan& plan) {
  int n = 0;
  if (BatchError error = ListFields(command, n); !error.ok()) return error;
  plan = CombinePlan(command.constant, command.mobile, command.delimiter);
  return {};
}

// An exception list that a divide settings file names, read without a screen.
BatchError ExceptionList(const std::string& path, int line, std::string setting, const char* what,
                         const std::string& ext, std::vector<std::string>& list) {
  // A missing file and one that cannot be read both give false, so TakeExceptionFile hears of them
  // in the same way.
  const ItemsReader read = [](const std::string& file, std::vector<std::string>& items) {
    return FileExists(file) && ReadItemsValues(file, items).ok();
  };
  // `setting` is this function's own copy, so nothing done to it here reaches the values Divide
  // goes on to use.
  const Status taken = TakeExceptionFile(setting, ext, list, read);
  if (taken.ok()) return {};
  // The refusal names the settings file and the line that holds the setting, since that is where
  // the user has to change something.
  return {batch_status::kUsage,
          SettingsRefusalText(path, {line, std::string("the ") + what + " file " + taken.why})};
}

BatchError Divide(const BatchCommand& command, RunPlan& plan) {
  int n = 0;
  if (BatchError error = ListFields(command, n); !error.ok()) return error;
  DivideValues values;
  std::string path;
  if (BatchError error =
          ReadBatchSettings(command.settings, kDivideExt, values, path, CheckDivideValues);
      !error.ok())
    return error;
  // The direction in force until TakeDivideValues has looked at the settings.
  DivideDirection direction = DivideDirection::kRightToLeft;
  TakeDivideValues(values, kNewFieldName, direction);
  std::vector<std::string> suffixes, prefixes;
  // 3 and 4 are the lines of the settings file told in a refusal. The prefix list is read only
  // when the suffix list was taken.
  BatchError error =
      ExceptionList(path, 3, values[kDivideSuffixFile], "suffix", kSuffixExt, suffixes);
  if (error.ok())
    error = ExceptionList(path, 4, values[kDividePrefixFile], "prefix", kPrefixExt, prefixes);
  if (!error.ok()) return error;
  // The last argument is true when the command gave no field count.
  plan = DividePlan(direction, command.field, values[kDivideName], {suffixes, prefixes},
                    command.fields == 0);
  return {};
}

}  // namespace

// `stream` matters only to the header cut and to-fixed, `presenter` only to to-fixed, and `told`
// is filled only by the two conversions.
BatchError MakeBatchPlan(const BatchCommand& command, const StreamList* stream,
                         BatchPresenter& presenter, RunPlan& plan, BatchPlanTold& told) {
  switch (command.operation) {
    case Op::kVerify:
      return Verify(command, plan);
    case Op::kHeaderCreate:
    case Op::kHeaderDelete:
      return HeaderRecord(command, plan);
    case Op::kHeaderCut:
      return HeaderCut(command, stream, plan);
    case Op::kToFixed:
      return ToFixed(command, stream, presenter, plan, told);
    case Op::kToDelimited:
      return ToDelimited(command, plan, told.notes);
    case Op::kLiteral:
      return Literal(command, plan);
    case Op::kReplace:
      return Replace(command, plan);
    case Op::kFilter:
      return Filter(command, plan);
    case Op::kPhone:
      return Phone(command, plan);
    case Op::kCombine:
      return Combine(command, plan);
    case Op::kDivide:
      return Divide(command, plan);
  }
  // Reached only by a value that has no case above; the failure then carries an empty line.
  return {batch_status::kFailed, ""};
}

}  // namespace tabrook
