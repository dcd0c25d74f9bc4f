#include "batch/batch_run.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <variant>

#include "batch/batch_list.h"
#include "batch/batch_plans.h"
#include "batch/batch_streams.h"
#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "lists/list_text_form.h"
#include "lists/record_reader.h"
#include "platform/child_processes.h"
#include "platform/file_system.h"
#include "platform/interrupt_signals.h"
#include "platform/process.h"
#include "platform/scratch_directory.h"
#include "platform/standard_streams.h"
#include "screen/menu_table.h"

namespace tabrook {

namespace {

constexpr const char* kProgram = "tabrook-run: ";

// "verify names.txt"
std::string RunName(const BatchCommand& command) {
  return std::string(BatchEntryOf(command.operation).words) + " " + command.list;
}

// "names.txt is as it was"; a run on "-" may have written a part of its
// list before it stopped.
std::string AsItWas(const BatchCommand& command) {
  return command.list == kStandardStreams
             ? std::string("standard output has not got the whole list")
             : command.list + " is as it was";
}

int Interrupted(const BatchCommand& command, BatchPresenter& presenter) {
  const int signal = InterruptSignal();
  presenter.Line(kProgram + RunName(command) + ": interrupted; " + AsItWas(command));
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

const char* LineEndName(LineEnd end) {
  return end == LineEnd::kLf ? "LF" : "CR-LF";
}

// The line ends read and written, when either is not CR-LF.
std::string LineEndsText(LineEnd read, LineEnd written) {
  if (read == written)
    return read == LineEnd::kCrLf ? "" : std::string(LineEndName(read)) + " line ends";
  return std::string(LineEndName(read)) + " line ends written as " + LineEndName(written);
}

// The list's own line end; none when it cannot be read (the run tells why).
std::optional<LineEnd> ListLineEnd() {
  RecordReader reader;
  const FileStatus opened = reader.Open(ListFileName());
  const LineEnd end = reader.line_end();
  reader.Close();
  if (!opened.ok()) return std::nullopt;
  return end;
}

std::string Summary(const BatchCommand& command, const BatchPresenter& presenter,
                    const BatchPlanTold& told, LineEnd list_end) {
  std::string line = kProgram + RunName(command) + ": ";
  line += command.dry_run ? "dry run, nothing written" : "done";
  const std::string counters = CounterText(presenter.names(), presenter.counters());
  if (!counters.empty()) line += ": " + counters;
  const std::string ends = LineEndsText(list_end, command.line_ends.value_or(list_end));
  if (!ends.empty()) line += "; " + ends;
  for (const std::string& notice : presenter.notices()) line += "; " + notice;
  if (!told.widths.empty()) {
    line += "; ";
    line += WidthsText(told.widths);
  }
  line += "; " + std::to_string(presenter.bytes_read()) + " bytes read, " +
          std::to_string(presenter.bytes_written()) +
          (command.dry_run ? " would be written" : " written");
  if (command.backup && !command.dry_run)
    line += "; the list as it was kept in " + BaseNameOf(BackupFileName());
  return line;
}

}  // namespace

int RunBatchCommand(const BatchCommand& command, BatchPresenter& presenter, BatchReport* report) {
  BatchPlanTold told;
  // How the run reads the list, once it has looked at it.
  std::optional<LineEnd> list_end;
  TextForm list_form = TextForm::kBytes;
  const auto ended = [&](int status, const std::string& message) {
    if (report) {
      report->list = command.list;
      report->operation = BatchEntryOf(command.operation).words;
      report->status = status;
      report->outcome = OutcomeOf(status, command.dry_run);
      report->message = message;
      report->names = presenter.names();
      report->counters = presenter.counters();
      report->bytes_read = presenter.bytes_read();
      report->bytes_written = presenter.bytes_written();
      report->notes = told.notes;
      report->notices = presenter.notices();
      report->widths = told.widths;
      if (list_end) {
        report->line_ends = LineEndName(*list_end);
        report->line_ends_written = LineEndName(command.line_ends.value_or(*list_end));
        report->text_form = list_form == TextForm::kUtf8 ? "UTF-8" : "bytes";
      }
    }
    return status;
  };
  const auto refused = [&](const BatchError& error) {
    if (InterruptSignal() != 0) return ended(Interrupted(command, presenter), "interrupted");
    presenter.Line(kProgram + RunName(command) + ": " + error.line);
    return ended(error.status, error.line);
  };

  BatchError error;
  RunPlan plan;
  SaveHeaderPortion = command.save_header && !command.dry_run;
  StreamList stream;
  const bool streams = command.list == kStandardStreams;
  // A closed stream was put on the null device at start: the list would be
  // read as empty, or its result thrown away.
  if (streams && (StandardStreamWasClosed(0) || StandardStreamWasClosed(1)))
    return refused({batch_status::kUsage, std::string("the list - needs standard ") +
                                              (StandardStreamWasClosed(0) ? "input" : "output") +
                                              ", which is closed"});
  // A pipe of the default width would hand the list over 64 KiB at a time,
  // each part a wake-up of the program on its other side.
  if (streams) {
    WidenPipe(StandardInput());
    WidenPipe(StandardOutput());
  }
  // These look at the whole list before the run.
  const bool whole = command.operation == BatchOperation::kHeaderCut ||
                     (command.operation == BatchOperation::kToFixed && command.autosize);
  if (streams) error = stream.Take(whole);
  if (!error.ok()) return refused(error);
  error = UseBatchList(streams ? stream.path() : command.list);
  if (!error.ok()) return refused(error);
  DecideListTextForm();  // as the screens decide it when the list is chosen
  list_form = ListTextForm();
  list_end = ListLineEnd();
  const std::string bad_file = BadFileName();
  const bool verify = command.operation == BatchOperation::kVerify;
  if (streams && verify && !command.dry_run) error = stream.BringBadRecords(command, bad_file);
  if (!error.ok()) return refused(error);
  error = MakeBatchPlan(command, streams ? &stream : nullptr, presenter, plan, told);
  if (!error.ok()) return refused(error);
  if (!command.quiet)
    for (const std::string& note : told.notes)
      presenter.Line(kProgram + RunName(command) + ": " + note);
  if (auto* rewrite = std::get_if<RewriteList>(&plan.use)) rewrite->line_end = command.line_ends;
  RunInputs inputs{ListFileName(), DefaultBlockBytes(),
                   command.backup ? Keep::kSave : Keep::kNotAsked};
  // The list "-" is read on from standard input and its result goes
  // straight to standard output.
  const OpenFile output = StandardOutput();
  if (streams) stream.ReadOn(inputs);
  if (streams) inputs.stream = &output;
  const RunWrites writes = command.dry_run ? RunWrites::kDiscard
                           : streams       ? RunWrites::kStream
                                           : RunWrites::kCommit;
  const RunOutcome outcome = RunProcessingFrame(plan, inputs, presenter, writes);
  if (!command.quiet && !presenter.leftover().empty())
    presenter.Line(kProgram + RunName(command) + ": " + presenter.leftover() +
                   " was left by an interrupted run and is replaced");

  if (outcome == RunOutcome::kAborted) return ended(Interrupted(command, presenter), "interrupted");
  if (outcome == RunOutcome::kFailed) {
    const std::string reason = presenter.errors().empty()
                                   ? std::string("the run failed")
                                   : FileErrorLine(presenter.errors().front());
    presenter.Line(kProgram + RunName(command) + ": " + reason + "; " + AsItWas(command));
    return ended(batch_status::kFailed, reason);
  }
  // The list is new; an error after its replacement only kept the tidying
  // from its end.
  for (const FileStatus& st : presenter.errors())
    presenter.Line(kProgram + RunName(command) + ": warning: " + FileErrorLine(st));
  if (streams && !command.dry_run) error = stream.Deliver(command, bad_file);
  if (!error.ok()) {
    presenter.Line(kProgram + RunName(command) + ": " + error.line);
    return ended(error.status, error.line);
  }
  if (!command.quiet && command.summary == SummaryForm::kText)
    presenter.Line(Summary(command, presenter, told, list_end.value_or(LineEnd::kCrLf)));
  else if (command.quiet)  // what was left out is told all the same
    for (const std::string& notice : presenter.notices())
      presenter.Line(kProgram + RunName(command) + ": warning: " + notice);
  return ended(batch_status::kDone, "");
}

std::string FamilyOf(const std::string& list) {
  std::string resolved;
  if (list == kStandardStreams || !TheFileSystem().RealPath(list, resolved).ok()) return list;
  if (!UseBatchList(resolved).ok()) return resolved;
  return WorkFileName();
}

namespace {

// One list of the command, from the state a program starts with; its JSON
// summary on standard output, or standard error when that carries the list.
int RunList(const BatchCommand& command, bool side_by_side) {
  ResetGlobals();
  LoadMenuTable();  // the filters read their settings by their menus' choices
  StartDir = WorkingDirectory();
  BatchView view;
  view.list = command.list;
  view.quiet = command.quiet;
  // Lists run side by side tell their progress in lines, never a bar.
  view.terminal = !side_by_side && StandardErrorIsTerminal();
  view.columns = view.terminal ? StandardErrorColumns() : 80;
  BatchPresenter presenter(
      view,
      [](std::string_view text) {
        // Nobody reads what the run would tell (a broken pipe, a closed
        // stream): the run stops as on an interrupt, unless it is done.
        if (!WriteStandardError(text) && InterruptSignal() == 0) NoteInterrupt(SIGPIPE);
      },
      [] { return InterruptSignal() != 0; });
  BatchReport report;
  int status = batch_status::kFailed;
  try {
    status = RunBatchCommand(command, presenter, &report);
  } catch (const std::exception& e) {
    presenter.Line(std::string(kProgram) + RunName(command) + ": " + e.what() + "; " +
                   AsItWas(command));
    report = BatchReport{};
    report.list = command.list;
    report.operation = BatchEntryOf(command.operation).words;
    report.outcome = "failed";
    report.status = status;
    report.message = e.what();
  }
  if (command.summary == SummaryForm::kJson) {
    const std::string line = BatchReportJson(report) + "\n";
    if (command.list == kStandardStreams) {
      WriteStandardError(line);
    } else {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fflush(stdout);
    }
  }
  return status;
}

BatchCommand CommandFor(const BatchCommand& command, const std::string& list) {
  BatchCommand one = command;
  one.list = list;
  return one;
}

// The lists up to `jobs` at a time, each in a process of its own, never two
// of one family together. An interrupt is passed on to the running lists
// and no other is started.
int RunSideBySide(const BatchCommand& command) {
  std::vector<std::string> families;
  for (const std::string& list : command.lists) families.push_back(FamilyOf(list));
  std::vector<size_t> waiting(command.lists.size());
  for (size_t i = 0; i < waiting.size(); ++i) waiting[i] = i;
  std::map<int, size_t> running;  // process id -> list
  int worst = batch_status::kDone, passed_on = 0;
  while (!waiting.empty() || !running.empty()) {
    const int signal = InterruptSignal();
    if (signal != 0) {
      waiting.clear();
      if (passed_on == 0)
        for (const auto& [pid, list] : running) SignalChild(pid, signal);
      passed_on = signal;
    }
    for (auto it = waiting.begin(); it != waiting.end() && int(running.size()) < command.jobs;) {
      const bool busy = std::any_of(running.begin(), running.end(), [&](const auto& run) {
        return families[run.second] == families[*it];
      });
      if (busy) {
        ++it;
        continue;
      }
      const BatchCommand one = CommandFor(command, command.lists[*it]);
      int pid = -1;
      if (!StartChild([&one] { return RunList(one, true); }, pid).ok()) {
        worst = std::max(worst, RunList(one, true));  // no process to be had: done here
      } else {
        running[pid] = *it;
      }
      it = waiting.erase(it);
    }
    int pid = 0, status = 0;
    if (!WaitForChild(100, pid, status).ok()) {
      running.clear();
    } else if (pid > 0) {
      running.erase(pid);
      worst = std::max(worst, status);
    }
  }
  return passed_on != 0 ? std::max(worst, 128 + passed_on) : worst;
}

}  // namespace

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
  CatchInterrupts();
  IgnoreBrokenPipes();
  const BatchCommand& command = parse.command;
  int status = batch_status::kDone;
  if (command.jobs > 1 && command.lists.size() > 1) {
    status = RunSideBySide(command);
  } else {
    for (const std::string& list : command.lists) {
      status = std::max(status, RunList(CommandFor(command, list), false));
      if (InterruptSignal() != 0) break;  // the lists after it are not started
    }
  }
  ReleaseInterrupts();
  return status;
}

}  // namespace tabrook
