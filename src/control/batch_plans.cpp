/*
 * Turns a parsed command into the RunPlan that the processing frame carries out. MakeBatchPlan
 * picks one builder by operation; the builder checks the list and any settings file, and assigns
 * the plan as its last step, so a refusal leaves the plan untouched and explains itself through
 * the error. Making a plan can already be work: AutoSize scans the list in a run of its own, and a
 * verification prepares its bad records. Remarks that do not stop the run are added to the notes.
 */
#include "control/batch_plans.h"

#include <array>
#include <memory>
#include <optional>

#include "control/batch_presenter.h"
#include "control/globals.h"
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
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "lists/header_record.h"
#include "lists/record_reader.h"
#include "lists/run_presenter.h"
#include "platform/interrupt_signals.h"
#include "verify/verify_run.h"

namespace tabrook {

namespace {

using Op = BatchOperation;

// Both checks report through the same error, and the fields are counted only when the records have
// passed.
bool HeaderRecord(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  int fields = 0;
  if (!CheckBatchRecords(command.list, error) || !FirstRecordFields(command.list, fields, error))
    return false;
  // Anything but kHeaderCreate means deletion here, so a further operation sent to this function
  // would delete.
  const HeaderChange change =
      command.operation == Op::kHeaderCreate ? HeaderChange::kCreate : HeaderChange::kDelete;
  plan = HeaderRecordPlan(change, fields);
  return true;
}

bool HeaderCut(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  FileInfo info;
  const FileStatus st = TheFileSystem().Stat(ListFileName(), info);
  // Of a list of 100 bytes a cut of 99 passes and one of 100 is refused. When Stat fails the size
  // is unknown and the comparison is passed over.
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

// The records are checked before Prepare is called, so a list refused here never gets as far as
// the erasing that erase_bad asks for.
bool Verify(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  if (!CheckBatchRecords(command.list, error)) return false;
  auto bad = std::make_shared<BadRecords>();
  const FileStatus st =
      bad->Prepare(command.erase_bad, command.dry_run ? RunWrites::kDiscard : RunWrites::kCommit);
  if (!st.ok()) {
    error = {batch_status::kFailed, FileErrorLine(st)};
    return false;
  }
  plan = VerifyPlan(bad);
  return true;
}

BatchError Unusable(const std::string& path, const std::string& why) {
  return {batch_status::kUsage, path + " " + why};
}

// The widths a layout file gives for the list's n fields.
bool LoadedWidths(const BatchCommand& command, int n, std::vector<int>& widths, BatchError& error) {
  std::string value, path;
  if (!ReadBatchSettings(command.settings, ".FMT", std::span<std::string>(&value, 1), path, error))
    return false;
  // ToDelimited reads the same .FMT extension, so a file can be read without trouble and still
  // hold no field widths.
  const std::optional<std::vector<int>> loaded = WidthsOfLayoutValue(value);
  if (!loaded) {
    error = Unusable(path, "holds no field layout");
    return false;
  }
  // The widths are matched to fields by position, so the counts must be equal: five widths for a
  // first record of four fields are refused, not cut short.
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
  // Shared with the plan, which fills it during the scan; it is read only after kFinished, so
  // widths from a scan that stopped halfway are never used.
  auto measured = std::make_shared<std::vector<int>>();
  const RunOutcome outcome =
      RunProcessingFrame(AutoSizePlan(!command.include_header, n, measured), presenter);
  if (outcome == RunOutcome::kFinished) {
    widths = *measured;
    return true;
  }
  // An interrupt is asked about first, so it is told as a stopped scan even when the presenter
  // also holds an error.
  error = {batch_status::kFailed, InterruptSignal() != 0 || presenter.errors().empty()
                                      ? "the AutoSize scan was stopped"
                                      : FileErrorLine(presenter.errors().front())};
  return false;
}

bool ToFixed(const BatchCommand& command, BatchPresenter& presenter, RunPlan& plan,
             std::vector<std::string>& notes, BatchError& error) {
  int n = 0;
  if (!CheckBatchRecords(command.list, error) || !FirstRecordFields(command.list, n, error))
    return false;
  // Comes before the widths are sought, so no AutoSize scan is started for a list without fields.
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
  for (size_t i = 0; i < widths.size(); ++i) {
    // Must come before the width is overwritten below, as the note tells the length that was
    // found: 1200 is reported, then 999 is used.
    if (widths[i] > kMaxFieldWidth)
      notes.push_back("Field " + std::to_string(i + 1) + " is " + std::to_string(widths[i]) +
                      " long: width set to 999");
    widths[i] = WidthOfLengthText(LengthText(widths[i]));
  }
  // Zero widths measured from the list are a failure of the run; zero widths from a layout file
  // make that file unusable, hence the two statuses.
  if (RecordLength(widths) == 0) {
    error = {command.autosize ? batch_status::kFailed : batch_status::kUsage,
             "All widths are 0: no record to write"};
    return false;
  }
  plan = ToFixedPlan(widths, !command.no_crlf);
  return true;
}

// The first bytes of the list, as the conversion screens look at them.
bool ListHead(std::string& head, BatchError& error) {
  RecordReader reader;
  FileStatus st = reader.Open(ListFileName());
  // The bytes are copied into head while the reader is still open, so they outlast the Close
  // below.
  if (st.ok()) head.assign(reader.Peek(4096));
  // Close is called whatever happened before, but its status counts only when nothing failed
  // earlier, so the first cause is the one told.
  const FileStatus closed = reader.Close();
  if (st.ok()) st = closed;
  if (!st.ok()) error = {batch_status::kFailed, FileErrorLine(st)};
  return st.ok();
}

bool ToDelimited(const BatchCommand& command, RunPlan& plan, std::vector<std::string>& notes,
                 BatchError& error) {
  std::string head;
  if (!ListHead(head, error)) return false;
  // Records end in CR-LF when the first line does; it then gives the length.
  const std::optional<int> line = FirstLineLength(head);
  // No value and 0 differ: without a value the records are taken to have no line ends, while 0 is
  // an empty first line, which gives no length to work with.
  if (line && *line == 0) {
    error = {batch_status::kFailed, "The first line is empty: no record length"};
    return false;
  }
  // The bytes that follow each record: two for CR-LF, none when the records run on without line
  // ends.
  const int delimiter = line ? 2 : 0;
  std::string value, path, ruler;
  int length = 0;
  if (!ReadBatchSettings(command.settings, ".FMT", std::span<std::string>(&value, 1), path, error))
    return false;
  if (!TakeLayoutValue(value, length, ruler)) {
    error = Unusable(path, "holds no record layout");
    return false;
  }
  // The layout file wins over the list: with 80 in the file and a first line of 78, the run takes
  // 80 and the note says so.
  if (line && *line != length)
    notes.push_back("the record length " + std::to_string(length) + " of " + path +
                    " is not the length of the first line, " + std::to_string(*line) +
                    "; it is used all the same");
  // The resize also pads: a ruler of 60 characters for a length of 80 gets 20 blanks, so the check
  // and the field table both see exactly one character for each position.
  ruler.resize(size_t(length), ' ');  // marks beyond the record are never used
  const RulerCheck check = CheckRuler(ruler, length);
  if (!check.valid()) {
    // Starts empty when there are marks, so the first fault gets no separator; without marks the
    // faults follow "marks no field" after "; ".
    std::string why = check.has_marks ? "" : "marks no field";
    for (const std::string& fault : check.faults) why += (why.empty() ? "" : "; ") + fault;
    error = Unusable(path, "cannot be used: " + why);
    return false;
  }
  plan = ToDelimitedPlan(command.always_quote ? QuoteMode::kAlways : QuoteMode::kNeeded, length,
                         delimiter, FieldTableOf(ruler, length));
  return true;
}

// The pairs of a translate settings file, as the pairs form takes them.
bool LoadedPairs(const BatchCommand& command, TranslatePairs& pairs, BatchError& error) {
  // The extension decides how the form is read: .TRL gives literal pairs, the others string pairs,
  // and .TRR alone refuses commas.
  const std::string ext = SettingsExtensionOf(command);
  std::array<std::string, kPairFields> form;
  std::string path;
  if (!ReadBatchSettings(command.settings, ext, form, path, error)) return false;
  // Fitted first, so the comma count and the pairs work on the same text.
  for (std::string& field : form) FitField(field);
  if (ext == ".TRL") {
    pairs = LiteralPairsFromForm(form);
  } else {
    // A comma would change the fields of the records.
    if (ext == ".TRR" && FieldsWithComma(form) > 0) {
      error = Unusable(path, "holds a comma, which a replace in whole records cannot take");
      return false;
    }
    pairs = StringPairsFromForm(form);
  }
  // A form can be read and still yield no pair; it is refused here, before a run that would have
  // nothing to replace.
  if (pairs.empty()) {
    error = Unusable(path, "holds no pairs");
    return false;
  }
  return true;
}

// Unlike Replace, this needs neither a record check nor a field count: the pairs are all its plan
// is made from.
bool Literal(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  TranslatePairs pairs;
  if (!LoadedPairs(command, pairs, error)) return false;
  plan = LiteralTranslationPlan(pairs);
  return true;
}

bool Replace(const BatchCommand& command, RunPlan& plan, BatchError& error) {
  int n = 0;
  if (!CheckBatchRecords(command.list, error) || !FirstRecordFields(command.list, n, error))
    return false;
  // Field 0 skips the check and goes into the plan as it is; a higher number is held against the
  // field count of the first record.
  if (command.field > 0 && !CheckBatchField(command.list, "--field", command.field, n, error))
    return false;
  TranslatePairs pairs;
  if (!LoadedPairs(command, pairs, error)) return false;
  plan = SearchReplacePlan(command.field, pairs);
  return true;
}

}  // namespace

// On false only the error is to be used. Notes may have been added by then, as when ToDelimited
// remarks on the record length and afterwards refuses the ruler.
bool MakeBatchPlan(const BatchCommand& command, BatchPresenter& presenter, RunPlan& plan,
                   std::vector<std::string>& notes, BatchError& error) {
  switch (command.operation) {
    case Op::kVerify:
      return Verify(command, plan, error);
    case Op::kHeaderCreate:
    case Op::kHeaderDelete:
      return HeaderRecord(command, plan, error);
    case Op::kHeaderCut:
      return HeaderCut(command, plan, error);
    case Op::kToFixed:
      return ToFixed(command, presenter, plan, notes, error);
    case Op::kToDelimited:
      return ToDelimited(command, plan, notes, error);
    case Op::kLiteral:
      return Literal(command, plan, error);
    case Op::kReplace:
      return Replace(command, plan, error);
    // An operation without a builder ends in the refusal below, so the caller never gets true with
    // a plan that was not filled.
    default:
      break;
  }
  error = {batch_status::kUsage,
           std::string(BatchEntryOf(command.operation).words) + " cannot run from tabrook-run yet"};
  return false;
}

}  // namespace tabrook
