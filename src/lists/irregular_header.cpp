// Cutting an irregular header of some bytes off the start of the list.

#include <algorithm>
#include <memory>
#include <string_view>

#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "lists/header_record.h"
#include "lists/record_reader.h"
#include "lists/record_writer.h"
#include "lists/run_presenter.h"
#include "platform/console.h"
#include "screen/background.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr size_t kInspectedBytes = 4096;
constexpr size_t kBlanksBefore = 35, kBlanksAfter = 10;
constexpr size_t kViewWidth = 72;
constexpr int kStep = 10;  // Ctrl + cursor key

// The first bytes of the list as they are on disk; false when it cannot be
// read (the user is told).
bool ReadInspectedBytes(std::string& bytes) {
  const FileStatus st = ReadListHead(kInspectedBytes, bytes);
  if (!st.ok()) ReportFileError(st);
  return st.ok();
}

void DrawDefineWindow() {
  OpenWindow(4, 5, 7, 78, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, 0, "");
  PrintAt("Last Character to Delete \xC4\xC4\xC4\xC4\xC4\xD9", 6, 10, WindowText);
  PrintAt("\xC0\xC4\xC4\xC4\xC4\xC4 First Character to Keep", 6, 41, WindowText);
  ShowHelpLine("Define Length of Header to Remove using Cursor Keys");
  PrintAt(" ENTER to Split ", 8, 55, HighlightColour);
}

// The offset, the bytes around the cut and the cursor keys that can move it.
void DrawOffset(const std::string& view, int offset, int last_offset) {
  std::string number = SignedDecimal(offset);
  number.resize(std::max<size_t>(number.size(), 6), ' ');
  PrintAt(" OFFSET :" + number, 3, 6, HighlightColour);
  PrintRepeat(' ', kViewWidth, 5, 6, DimText);
  PrintBytesOfText(view, size_t(offset), kViewWidth, 5, 6, DimText);
  if (offset > 0)
    PrintAt(" Cursor Left ", 8, 6, HighlightColour);
  else
    PrintRepeat('\xC4', 13, 8, 6, WindowText);
  if (offset < last_offset)
    PrintAt(" Cursor Right ", 8, 22, HighlightColour);
  else
    PrintRepeat('\xC4', 14, 8, 22, WindowText);
}

}  // namespace

bool DefineHeader() {
  pushscr();
  DimScreen();
  const ScopedHelpTag tag("DEFINE_HEADER");
  DrawTitleBar();

  bool split = false;
  std::string bytes;
  if (ReadInspectedBytes(bytes)) {
    const std::string view =
        std::string(kBlanksBefore, ' ') + bytes + std::string(kBlanksAfter, ' ');
    // At least one byte always stays in the list.
    const int last_offset = int(bytes.size()) - 1;
    int offset = 0;
    DrawDefineWindow();
    for (;;) {
      DrawOffset(view, offset, last_offset);
      const std::string k = WaitKey();
      const int scan = ScanCode(k);
      if (scan == key::kLeft) {
        if (offset > 0) --offset;
      } else if (scan == key::kRight) {
        if (offset < last_offset) ++offset;
      } else if (scan == key::kCtrlLeft) {
        if (offset - kStep > 0) offset -= kStep;
      } else if (scan == key::kCtrlRight) {
        if (offset + kStep < last_offset) offset += kStep;
      } else if (scan == key::kF1) {
        ShowHelp("DEFINE_HEADER");
      } else if (k == std::string(1, key::kEnter) && offset > 0) {
        if (!SplitHeader(offset)) {
          split = true;
          break;
        }
      } else if (k == std::string(1, key::kEnter) || k == std::string(1, key::kEsc)) {
        break;
      }
    }
  }
  popscr();
  return split;
}

RunPlan SplitHeaderPlan(int64_t offset) {
  // The cut bytes go to a hidden file beside the ".HDR" file during the run
  // and take the ".HDR" name only once the list is without them, so that
  // neither Esc nor a failure changes an older header file, and the bytes
  // are whole on disk, in the list or in a file, at every moment.
  const bool save = SaveHeaderPortion;
  const std::string hdr = HeaderFileName();
  const std::string fresh = DirectoryOf(hdr) + "." + BaseNameOf(hdr) + ".new~";
  auto header = std::make_shared<std::string>();
  RunPlan plan;
  plan.window.top = 10;
  plan.window.left = 28;
  plan.window.bottom = 10;
  plan.window.right = 54;
  plan.window.border = 2;
  plan.window.title = "Splitting File...";
  plan.window.title_attr = WindowFg;
  plan.window.labels = {{10, 28, "Bytes Processed:"}};
  const Counter processed = plan.window.AddCounter(10, 44);
  plan.start = [offset, header, save](RunContext& run) {
    const std::string_view cut = run.in().Peek(size_t(offset));
    if (save) header->assign(cut);
    run.in().Skip(cut.size());
    return run.in().status();
  };
  const BlockStep copy = [](std::string_view block, size_t&, RunContext& run) {
    run.out().WriteBytes(block);
    return FileStatus{};
  };
  plan.steps = BlockRun{.make_step = [copy](StepFor) { return copy; },
                        .block_bytes = kInspectedBytes,
                        .position = processed};
  plan.finish = [header, fresh, save](RunContext&) {
    if (!save) return FileStatus{};
    RecordWriter out;
    FileStatus st = out.Open(fresh, CreateMode::kTruncate);
    if (st.ok()) out.WriteBytes(*header);
    if (st.ok()) st = out.Sync();
    const FileStatus closed = out.Close();
    return st.ok() ? closed : st;
  };
  plan.after = [fresh, hdr, save](bool replaced) {
    FileStatus st;
    if (!save) return st;
    if (replaced) {
      st = TheFileSystem().Rename(fresh, hdr);
      if (st.ok()) st = TheFileSystem().SyncDirectory(DirectoryOf(hdr));
    } else
      st = DeleteIfExists(fresh);
    return st;
  };
  return plan;
}

bool SplitHeader(int64_t offset) {
  return RunProcessingFrame(SplitHeaderPlan(offset)) != RunOutcome::kFinished;
}

}  // namespace tabrook
