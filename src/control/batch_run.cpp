/*
 * Carries a tabrook-run call from its arguments to its exit status. BatchMain answers help,
 * version and usage errors at once; for a run it sets up the globals and signal handling, builds
 * the presenter and calls RunBatchCommand. That function checks the list, makes the plan and sends
 * it through the processing frame, then reads names, counters, notices and errors back from the
 * same presenter to word the closing lines. An interrupt is noted as a signal number, which the
 * presenter's callback polls and the exit status repeats.
 */
#include "control/batch_run.h"

#include <csignal>
#include <cstdio>
#include <exception>

#include "control/batch_list.h"
#include "control/batch_plans.h"
#include "control/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "platform/interrupt_signals.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "screen/menu_table.h"

namespace tabrook {

namespace {

constexpr const char* kProgram = "tabrook-run: ";

// "verify names.txt"
std::string RunName(const BatchCommand& command) {
  return std::string(BatchEntryOf(command.operation).words) + " " + command.list;
}

// The status follows the shell's convention: SIGINT, signal 2, gives 130.
int Interrupted(const BatchCommand& command, BatchPresenter& presenter) {
  const int signal = InterruptSignal();
  presenter.Line(kProgram + RunName(command) + ": interrupted; " + command.list + " is as it was");
  return 128 + signal;
}

// "widths 5,12,0,3"
std::string WidthsText(const std::vector<int>& widths) {
  std::string text = "widths ";
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(widths[i]);
  }
  return text;
}

std::string Summary(const BatchCommand& command, const BatchPresenter& presenter,
                    const BatchPlanTold& told) {
  std::string line = kProgram + RunName(command) + ": ";
  line += command.dry_run ? "dry run, nothing written" : "done";
  const std::string counters = CounterText(presenter.names(), presenter.counters());
  if (!counters.empty()) line += ": " + counters;
  for (const std::string& notice : presenter.notices()) line += "; " + notice;
  if (!told.widths.empty()) {
    line += "; ";
    line += WidthsText(told.widths);
  }
  line += "; " + std::to_string(presenter.bytes_read()) + " bytes read, " +
          std::to_string(presenter.bytes_written()) +
          (command.dry_run ? " would be written" : " written");
  // The backup is named only after a real run, since a dry run writes nothing.
  if (command.backup && !command.dry_run)
    line += "; the list as it was kept in " + BaseNameOf(BackupFileName());
  return line;
}

}  // namespace

int RunBatchCommand(const BatchCommand& command, BatchPresenter& presenter) {
  BatchError error;
  RunPlan plan;
  BatchPlanTold told;
  // Settled before the list and plan are looked at; a dry run turns it off even when the command
  // asks for it.
  SaveHeaderPortion = command.save_header && !command.dry_run;
  // The plan is made only once the list has been accepted. Making it can include a measuring run,
  // so a failure here may really be an interrupt; that is tested first, to give the signal's
  // status instead of the error's.
  if (!UseBatchList(command.list, error) || !MakeBatchPlan(command, presenter, plan, told, error)) {
    if (InterruptSignal() != 0) return Interrupted(command, presenter);
    presenter.Line(kProgram + RunName(command) + ": " + error.line);
    return error.status;
  }
  if (!command.quiet)
    for (const std::string& note : told.notes)
      presenter.Line(kProgram + RunName(command) + ": " + note);
  // MakeBatchPlan leaves this choice open, so it has to be filled in before the frame gets the
  // plan.
  plan.keep = command.backup ? 1 : 0;
  // A dry run takes the same path through the frame and differs only in discarding its writes,
  // which is why its counters and byte totals can be reported like those of a real run.
  const RunOutcome outcome = RunProcessingFrame(
      plan, presenter, command.dry_run ? RunWrites::kDiscard : RunWrites::kCommit);
  if (!command.quiet && !presenter.leftover().empty())
    presenter.Line(kProgram + RunName(command) + ": " + presenter.leftover() +
                   " was left by an interrupted run and is replaced");

  if (outcome == RunOutcome::kAborted) return Interrupted(command, presenter);
  // Only the first error is given as the reason; a failure without a recorded error still gets a
  // general one.
  if (outcome == RunOutcome::kFailed) {
    const std::string reason = presenter.errors().empty()
                                   ? std::string("the run failed")
                                   : FileErrorLine(presenter.errors().front());
    presenter.Line(kProgram + RunName(command) + ": " + reason + "; " + command.list +
                   " is as it was");
    return batch_status::kFailed;
  }
  // The list is new; an error after its replacement only kept the tidying
  // from its end.
  for (const FileStatus& st : presenter.errors())
    presenter.Line(kProgram + RunName(command) + ": warning: " + FileErrorLine(st));
  if (!command.quiet)
    presenter.Line(Summary(command, presenter, told));
  else  // what was left out is told all the same
    for (const std::string& notice : presenter.notices())
      presenter.Line(kProgram + RunName(command) + ": warning: " + notice);
  return batch_status::kDone;
}

int BatchMain(const std::vector<std::string>& args) {
  const BatchParse parse = ParseBatchArguments(args);
  switch (parse.request) {
    case BatchRequest::kHelp:
      std::fputs(BatchHelpText().c_str(), stdout);
      return batch_status::kDone;
    case BatchRequest::kVersion:
      std::printf("tabrook-run %s\n", TABROOK_VERSION);
      return batch_status::kDone;
    case BatchRequest::kUsageError:
      std::fprintf(stderr, "%s%s (see tabrook-run --help)\n", kProgram, parse.error.c_str());
      return batch_status::kUsage;
    case BatchRequest::kRun:
      break;
  }
  ResetGlobals();
  LoadMenuTable();  // the filters read their settings by their menus' choices
  StartDir = WorkingDirectory();
  CatchInterrupts();
  // A write to a closed pipe must come back as a failed write for the callback below to turn into
  // an interrupt; the default action of SIGPIPE would end the process on the spot.
  IgnoreBrokenPipes();
  const BatchCommand& command = parse.command;
  BatchView view;
  view.list = command.list;
  view.quiet = command.quiet;
  view.terminal = StandardErrorIsTerminal();
  view.columns = view.terminal ? StandardErrorColumns() : 80;
  BatchPresenter presenter(
      view,
      [](std::string_view text) {
        // Nobody reads what the run would tell (a broken pipe, a closed
        // stream): the run stops as on an interrupt, unless it is done.
        if (!WriteStandardError(text) && InterruptSignal() == 0) NoteInterrupt(SIGPIPE);
      },
      [] { return InterruptSignal() != 0; });
  // Stays at failed if an exception cuts RunBatchCommand short, as the handler only prints its
  // line.
  int status = batch_status::kFailed;
  try {
    status = RunBatchCommand(command, presenter);
  } catch (const std::exception& e) {
    presenter.Line(std::string(kProgram) + RunName(command) + ": " + e.what() + "; " +
                   command.list + " is as it was");
  }
  ReleaseInterrupts();
  return status;
}

}  // namespace tabrook
