#include "control/batch_plans.h"

#include "control/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "lists/header_record.h"
#include "lists/run_presenter.h"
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
  plan = VerifyPlan(bad);
  return true;
}

}  // namespace

bool MakeBatchPlan(const BatchCommand& command, RunPresenter&, RunPlan& plan,
                   std::vector<std::string>&, BatchError& error) {
  switch (command.operation) {
    case Op::kVerify:
      return Verify(command, plan, error);
    case Op::kHeaderCreate:
    case Op::kHeaderDelete:
      return HeaderRecord(command, plan, error);
    case Op::kHeaderCut:
      return HeaderCut(command, plan, error);
    default:
      break;
  }
  error = {batch_status::kUsage,
           std::string(BatchEntryOf(command.operation).words) + " cannot run from tabrook-run yet"};
  return false;
}

}  // namespace tabrook
