#include "lists/header_record.h"

#include <optional>
#include <string_view>

#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/delimited.h"
#include "lists/file_error.h"
#include "lists/record_reader.h"
#include "lists/run_presenter.h"
#include "screen/file_names.h"
#include "screen/menu.h"
#include "screen/primitives.h"
#include "screen/text_form.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr size_t kShownRecordBytes = 72;
constexpr int kIrregular = 4;   // the HEADER menu's fourth choice
constexpr int kTitleRoom = 71;  // the longest title the window's upper border shows

struct FirstRecord {
  std::string text;
  int fields = 0;
};

// The list's first record, or nothing when the list holds none (or cannot
// be read, which the user is told).
std::optional<FirstRecord> ReadFirstRecord() {
  RecordReader in;
  FileStatus st = in.Open(ListFileName());
  std::string_view record;
  const bool got = st.ok() && in.ReadRecord(record);
  FirstRecord first;
  if (got) first = {std::string(record), CountFields(record)};
  const FileStatus closed = in.Close();
  if (st.ok()) st = closed;
  if (!st.ok()) ReportFileError(st);
  if (!got || !st.ok()) return std::nullopt;
  return first;
}

std::string RecordWindowTitle(int fields) {
  const std::string head = " FIRST RECORD IN FILE: ";
  const std::string tail = "  FIELDS PER RECORD:" + SignedDecimal(fields) + " ";
  const int room = kTitleRoom - int(head.size() + tail.size());
  return head + ShortFileName(ListName + ListExt, size_t(room > 2 ? room : 2)) + tail;
}

// The first record and its field count over the dimmed screen, then the
// HEADER menu; the window goes with the menu.
int AskHeaderChoice(const FirstRecord& first) {
  pushscr();
  OpenWindow(4, 5, 6, 78, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, WindowFg,
             RecordWindowTitle(first.fields));
  PrintText(ListTextHead(first.text, kShownRecordBytes), 5, 6, WindowText);
  int choice = header_result::kKeep;
  ShowMenu("HEADER", choice);
  popscr();
  return choice;
}

}  // namespace

std::string GeneratedHeader(int fields) {
  std::string header;
  for (int k = 1; k <= fields; ++k) {
    if (k > 1) header += ',';
    header += "Field" + std::to_string(k);
  }
  return header;
}

int AnalyseHeader() {
  pushscr();
  DimScreen();
  for (;;) {
    const std::optional<FirstRecord> first = ReadFirstRecord();
    if (!first) {
      popscr();
      return header_result::kMenuEscOrEmpty;
    }
    int result = AskHeaderChoice(*first);
    const bool rewrite = result == header_result::kCreated || result == header_result::kDeleted;
    if (rewrite) {
      const std::optional<Keep> keep = AskKeepBackup();
      if (!keep) {
        result = header_result::kKeepQuestionEsc;
      } else {
        const HeaderChange change =
            result == header_result::kCreated ? HeaderChange::kCreate : HeaderChange::kDelete;
        // Aborted or failed: the list is as it was and the menu comes again.
        if (RewriteHeader(change, first->fields, *keep) != RunOutcome::kFinished) continue;
      }
    }
    if (result == kIrregular) {
      DefineHeader();  // split or not, the menu comes again for the list as it is now
      continue;
    }
    popscr();
    return result;
  }
}

RunPlan HeaderRecordPlan(HeaderChange change, int fields) {
  RunPlan plan;
  plan.window.top = 12;
  plan.window.left = 28;
  plan.window.bottom = 13;
  plan.window.right = 52;
  plan.window.border = 2;
  plan.window.title = "Working...";
  plan.window.title_attr = WindowFg;
  plan.window.labels = {{12, 29, "Records Read:"}};
  const Counter read = plan.window.AddCounter(12, 42);
  plan.start = [change, fields, read](RunContext& run) {
    if (change == HeaderChange::kCreate) {
      run.out().WriteRecord(GeneratedHeader(fields));
    } else {
      std::string_view dropped;
      run.in().ReadRecord(dropped);
    }
    // The header line counts, and shows even when no record follows it.
    run.counter(read) = 1;
    run.ShowCounters();
    return run.in().status();
  };
  const RecordStep copy = [read](std::string_view record, RunContext& run) {
    run.out().WriteRecord(record);
    ++run.counter(read);
    return FileStatus{};
  };
  plan.steps =
      RecordRun{.make_step = [copy](StepFor) { return copy; }, .apart = true, .numbered = false};
  return plan;
}

RunOutcome RewriteHeader(HeaderChange change, int fields, Keep keep) {
  return RunProcessingFrame(HeaderRecordPlan(change, fields), keep);
}

}  // namespace tabrook
