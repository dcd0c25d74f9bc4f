#include "platform/terminal_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/signal_cleanup.h"
#include "platform/terminal_look.h"
#include "platform/terminal_screen.h"
#include "platform/terminal_shell.h"
#include "platform/terminal_signals.h"
#include "platform/text_locale.h"
#include "platform/video_memory.h"

namespace tabrook {

namespace {

// Milliseconds of a clock that is read without a system call.
long long CoarseMilliseconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// The keyboard is looked at no more often than this while nothing waits.
constexpr long long kReadIntervalMs = 2;
// At most about 30 presentations a second during a run ...
constexpr long long kPresentIntervalMs = 33;
// ... and the clock is looked at only every so many calls.
constexpr unsigned kPresentCheckEvery = 256;

class TerminalConsole final : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;

  bool KeyWaiting() override;
  void FlushInput() override;
  void WaitForInput() override;
  void Present() override;
  void PresentThrottled() override;
  void SetCursor(int row, int col, CursorShape shape) override;
  void Bell() override;
  void Pause(int milliseconds) override;
  void RunShell(const std::string& dir) override;
  void SetWindowTitle(const std::string& text) override;

 protected:
  std::string NextKey() override;
  void CharacterKeysChanged(bool on) override { decoder_.SetCharacterKeys(on); }

 private:
  // Reads what the terminal sent and feeds the decoder; unless forced, at
  // most every few milliseconds.
  void ReadInput(bool force);
  void FollowResize();
  void TakeScreenBack();
  bool KeyReady() const { return decoder_.HasKey() && !screen_->TooSmall(); }
  // What gives the terminal back at any ending, the window title included
  // while it is taken.
  void ArmRestore();
  // Ctrl-C while the size notice shows ends the program, as it ends other
  // programs in a terminal, once the program waits for a key: a run going on
  // goes on to its end (or to a message it waits on). Ending at a key wait
  // leaves the list whole: a work file still there goes as on SIGINT.
  void LeaveOnCtrlC();
  // Notes a Ctrl-C typed while the notice shows, so that a flush of the
  // keys typed ahead does not lose it.
  void NoteCtrlC();
  [[noreturn]] void TerminalGone();
  // Whether the terminal hung up (its other side is gone).
  static bool HungUp();

  SCREEN* curses_ = nullptr;
  bool utf8_ = true;
  termios original_modes_{};
  std::string restore_bytes_;  // without the window title's
  bool restore_has_title_ = false;
  bool waiting_ = false;      // in WaitForInput: Ctrl-C at the notice leaves now
  bool leave_asked_ = false;  // Ctrl-C typed while the notice showed
  KeyDecoder decoder_;
  std::unique_ptr<TerminalScreen> screen_;
  long long last_read_ms_ = 0;
  long long decoder_clock_ms_ = 0;
  long long last_present_ms_ = 0;
  unsigned present_calls_ = 0;
  int cursor_row_ = 1, cursor_col_ = 1;
  CursorShape cursor_shape_ = CursorShape::kHidden;
};

TerminalConsole::TerminalConsole() : decoder_(true) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("tabrook: standard input and output must be a terminal\n", stderr);
    std::exit(1);
  }
  std::setlocale(LC_ALL, "");
  const bool utf8 = CodesetIsUtf8();
  SetLocaleIsUtf8(utf8);
  utf8_ = utf8;
  decoder_ = KeyDecoder(utf8);
  decoder_.SetCharacterKeys(CharacterKeys());
  tcgetattr(STDIN_FILENO, &original_modes_);

  InstallTerminalSignals();
  ArmTerminalRestore("", original_modes_);
  use_tioctl(TRUE);
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ != nullptr) {
    set_term(curses_);
    // A terminal that cannot put the cursor anywhere cannot show a screen.
    if (TerminalCapability("cup").empty()) {
      endwin();
      delscreen(curses_);
      curses_ = nullptr;
    }
  }
  if (curses_ == nullptr) {
    RemoveTerminalSignals();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &original_modes_);
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "tabrook: cannot use the terminal type \"%s\"\n", term ? term : "");
    std::exit(1);
  }
  // From here on an ending also leaves the full screen and resets what the
  // screen changes.
  restore_bytes_ = CursorShapeResetBytes() + TerminalCapability("sgr0") + TerminalCapability("op") +
                   TerminalCapability("cnorm") + LeaveScreenBytes();
  ArmTerminalRestore(restore_bytes_, original_modes_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // keys are decoded here, from the bytes themselves

  // Raw bytes, eight bits, no flow control, no signal keys; read() returns
  // at once with what is there.
  termios modes;
  tcgetattr(STDIN_FILENO, &modes);
  modes.c_iflag &= ~tcflag_t(IXON | IXOFF | ISTRIP | INLCR | IGNCR | ICRNL | BRKINT | PARMRK);
  modes.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
  modes.c_cflag = (modes.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
  modes.c_cc[VMIN] = 0;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  def_prog_mode();

  screen_ = std::make_unique<TerminalScreen>(utf8);
  decoder_clock_ms_ = last_read_ms_ = CoarseMilliseconds();
}

TerminalConsole::~TerminalConsole() {
  screen_->ResetCursorShape();
  screen_->GiveWindowTitleBack();
  endwin();
  if (TerminalCapability("rmcup").empty()) {
    const std::string clear = LeaveScreenBytes();
    std::fwrite(clear.data(), 1, clear.size(), stdout);
    std::fflush(stdout);
  }
  screen_.reset();
  delscreen(curses_);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_modes_);
  DisarmTerminalRestore();
  RemoveTerminalSignals();
}

void TerminalConsole::ArmRestore() {
  const bool taken = screen_->WindowTitleTaken();
  if (taken == restore_has_title_) return;
  restore_has_title_ = taken;
  ArmTerminalRestore(taken ? screen_->WindowTitleRestoreBytes() + restore_bytes_ : restore_bytes_,
                     original_modes_);
}

void TerminalConsole::NoteCtrlC() {
  if (!screen_->TooSmall())
    leave_asked_ = false;  // the screen is back: Ctrl-C is an ordinary key again
  else if (decoder_.Holds(std::string(1, '\x03')))
    leave_asked_ = true;
}

void TerminalConsole::LeaveOnCtrlC() {
  NoteCtrlC();
  if (!leave_asked_) return;
  RestoreTerminalNow();
  RemoveNotedFilesNow();
  signal(SIGINT, SIG_DFL);
  raise(SIGINT);
  std::_Exit(128 + SIGINT);  // SIGINT was ignored when the program started
}

void TerminalConsole::TerminalGone() {
  // Nobody is left to answer; end as a hang-up does: the terminal given
  // back, a run's work file deleted (the list stays as it was), and the
  // parent told by the signal.
  EndAsHangUp();
}

bool TerminalConsole::HungUp() {
  pollfd fd = {STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void TerminalConsole::ReadInput(bool force) {
  const long long now = CoarseMilliseconds();
  if (!force && now - last_read_ms_ < kReadIntervalMs) return;
  last_read_ms_ = now;
  if (TakeResizeSignal()) FollowResize();

  bool got = false;
  char buffer[512];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      decoder_.Feed(std::string_view(buffer, size_t(n)));
      got = true;
      if (size_t(n) < sizeof buffer) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) TerminalGone();
    // Nothing to read is 0 in raw mode, and so is a terminal that went
    // away; a hang-up tells them apart.
    if (n == 0 && HungUp()) TerminalGone();
    break;
  }
  // Time counts for a pending Esc only while no byte follows it.
  if (!got) decoder_.Elapse(int(now - decoder_clock_ms_ > 1000 ? 1000 : now - decoder_clock_ms_));
  decoder_clock_ms_ = now;
}

bool TerminalConsole::KeyWaiting() {
  if (!decoder_.HasKey()) ReadInput(false);
  return KeyReady();
}

std::string TerminalConsole::NextKey() {
  if (!decoder_.HasKey()) ReadInput(false);
  return KeyReady() ? decoder_.Next() : "";
}

void TerminalConsole::FlushInput() {
  ReadInput(true);
  NoteCtrlC();
  decoder_.DropKeys();
}

void TerminalConsole::WaitForInput() {
  struct Waiting {
    bool& flag;
    explicit Waiting(bool& f) : flag(f) { flag = true; }
    ~Waiting() { flag = false; }
  } waiting(waiting_);
  Present();
  while (!KeyReady()) {
    LeaveOnCtrlC();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {ResizeSignalFd(), POLLIN, 0}};
    int timeout = decoder_.MillisecondsUntilTimeout();
    if (timeout >= 0) timeout += 1;  // the coarse clock must have passed it
    const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
    if (ready < 0 && errno != EINTR) TerminalGone();
    if (ready > 0 && (fds[0].revents & (POLLNVAL | POLLERR))) TerminalGone();
    if (TakeResizeSignal()) {
      FollowResize();
      Present();
    }
    ReadInput(true);
  }
}

void TerminalConsole::FollowResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0)
    screen_->Resize(size.ws_row, size.ws_col);
  else
    screen_->Resize(0, 0);
}

void TerminalConsole::Present() {
  if (TakeResizeSignal()) FollowResize();
  screen_->Draw(VideoMemory(), cursor_row_, cursor_col_, cursor_shape_, waiting_);
  ArmRestore();
  last_present_ms_ = CoarseMilliseconds();
  present_calls_ = 0;
}

void TerminalConsole::PresentThrottled() {
  if (++present_calls_ < kPresentCheckEvery) return;
  present_calls_ = 0;
  if (CoarseMilliseconds() - last_present_ms_ >= kPresentIntervalMs) Present();
}

void TerminalConsole::SetCursor(int row, int col, CursorShape shape) {
  cursor_row_ = row;
  cursor_col_ = col;
  cursor_shape_ = shape;
}

void TerminalConsole::Bell() {
  beep();
}

void TerminalConsole::Pause(int milliseconds) {
  Present();
  if (milliseconds <= 0) return;
  timespec wait{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

// The screen as plain lines, down to its last row with text: what stood on
// the screen stays in view above the shell's prompt.
std::string ScreenAsLines(const ScreenBuffer& cells, bool utf8) {
  std::string out;
  int rows = kScreenRows;
  auto blank = [](const Cell& c) {
    return c.code == kGlyphCell && (c.ch == 0 || c.ch == ' ' || c.ch == 255);
  };
  auto row_blank = [&](int row) {
    for (int col = 1; col <= kScreenCols; ++col)
      if (!blank(cells[size_t(CellIndex(row, col))])) return false;
    return true;
  };
  while (rows > 0 && row_blank(rows)) --rows;
  for (int row = 1; row <= rows; ++row) {
    int end = kScreenCols;
    while (end > 0 && blank(cells[size_t(CellIndex(row, end))])) --end;
    for (int col = 1; col <= end; ++col) {
      const Cell& cell = cells[size_t(CellIndex(row, col))];
      if (blank(cell))
        out += ' ';
      else if (utf8)
        out += CellToUtf8(cell);
      else if (cell.code == kGlyphCell)
        out += AsciiApproximation(cell.ch);
      else
        out += cell.code == kContinuationCell ? ' ' : '?';
    }
    out += '\n';
  }
  return out;
}

void TerminalConsole::SetWindowTitle(const std::string& text) {
  screen_->SetWindowTitle(text);
}

void TerminalConsole::RunShell(const std::string& dir) {
  screen_->ResetCursorShape();
  screen_->GiveWindowTitleBack();  // the shell's, while it runs
  ArmRestore();
  endwin();
  const std::string lines = ScreenAsLines(VideoMemory(), utf8_);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
  RunInteractiveShell(dir);  // a shell that cannot start gives the screen back at once
  TakeScreenBack();
}

void TerminalConsole::TakeScreenBack() {
  // The shell may have left the modes changed and the size is unknown.
  reset_prog_mode();
  TakeResizeSignal();
  FollowResize();
  decoder_.DropKeys();
  decoder_clock_ms_ = last_read_ms_ = CoarseMilliseconds();
  Present();
}

}  // namespace

std::unique_ptr<Console> OpenTerminalConsole() {
  return std::make_unique<TerminalConsole>();
}

}  // namespace tabrook
