#include "batch/batch_streams.h"

#include <functional>
#include <memory>
#include <vector>

#include "lists/file_error.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/interrupt_signals.h"
#include "platform/scratch_directory.h"

namespace tabrook {

namespace {

constexpr size_t kChunk = 1 << 20;

// The bytes of `from` to `to`, short writes continued: all of them, or
// (with `enough`) chunks until enough(bytes copied) says so; `ended` tells
// whether `from` came to its end.
FileStatus CopyBytes(const OpenFile& from, const OpenFile& to,
                     const std::function<bool(int64_t)>& enough, bool& ended) {
  FileSystem& files = TheFileSystem();
  std::vector<char> buffer(kChunk);
  ended = false;
  for (int64_t copied = 0; !enough || !enough(copied);) {
    if (InterruptSignal() != 0) return FileFailure(EINTR, FileCall::kRead, from.path);
    size_t got = 0;
    FileStatus st = files.Read(from, buffer.data(), buffer.size(), got);
    if (!st.ok()) return st;
    if (got == 0) {
      ended = true;
      return st;
    }
    for (size_t done = 0; done < got;) {
      size_t written = 0;
      st = files.Write(to, buffer.data() + done, got - done, written);
      if (!st.ok()) return st;
      done += written;
    }
    copied += int64_t(got);
  }
  return FileStatus{};
}

FileStatus CopyBytes(const OpenFile& from, const OpenFile& to) {
  bool ended = false;
  return CopyBytes(from, to, nullptr, ended);
}

// Copies the file `from` to the new file `to`.
FileStatus CopyFileTo(const std::string& from, const std::string& to, CreateMode mode) {
  FileSystem& files = TheFileSystem();
  OpenFile in, out;
  FileStatus st = files.OpenRead(from, in);
  if (!st.ok()) return st;
  st = files.Create(to, mode, 0666, out);
  if (st.ok()) st = CopyBytes(in, out);
  if (st.ok() && mode != CreateMode::kAppend) st = files.Sync(out);
  if (out.is_open()) {
    const FileStatus closed = files.Close(out);
    if (st.ok()) st = closed;
  }
  files.Close(in);
  return st;
}

// The hidden name beside `to` under which its new bytes are written
// before they take its place in one rename.
std::string StagedName(const std::string& to) {
  return DirectoryOf(to) + "." + BaseNameOf(to) + ".new~";
}

}  // namespace

StreamList::~StreamList() {
  if (!dir_.empty()) RemoveScratchDirectory(dir_);
}

BatchError StreamList::Take(bool whole) {
  FileStatus st = MakeScratchDirectory(dir_);
  if (!st.ok()) {
    dir_.clear();
    return {batch_status::kFailed, FileErrorLine(st)};
  }
  path_ = dir_ + "standard-input.txt";
  OpenFile out;
  st = TheFileSystem().Create(path_, CreateMode::kExclusive, 0600, out);
  bool ended = false;
  // What looks at the list before its run reads its first 64 KiB at most,
  // where the check of its line ends finds its first record too.
  const auto enough = [](int64_t copied) { return copied >= int64_t(StreamList::kHeadBytes); };
  const bool spool = whole && PositionIn(input_) < 0;
  if (st.ok()) st = CopyBytes(input_, out, spool ? std::function<bool(int64_t)>() : enough, ended);
  if (out.is_open()) {
    const FileStatus closed = TheFileSystem().Close(out);
    if (st.ok()) st = closed;
  }
  if (InterruptSignal() != 0)
    return {batch_status::kFailed, "interrupted while reading standard input"};
  FileInfo taken;
  if (st.ok()) st = TheFileSystem().Stat(path_, taken);
  if (!st.ok()) return {batch_status::kFailed, FileErrorLine(st)};
  head_bytes_ = taken.size;
  rest_ = !ended;
  if (rest_) {
    rest_at_ = PositionIn(input_);
    rest_bytes_ = BytesLeftIn(input_);
  }
  return {};
}

int64_t StreamList::list_bytes() const {
  if (!rest_) return head_bytes_;
  return rest_bytes_ < 0 ? -1 : head_bytes_ + rest_bytes_;
}

void StreamList::ReadOn(RunInputs& inputs) const {
  if (!rest_) return;
  inputs.rest = &input_;
  inputs.rest_bytes = rest_bytes_;
}

BatchError StreamList::Rewind() const {
  if (!rest_) return {};
  // Only a regular file is read before the run and then again.
  const FileStatus st =
      rest_at_ < 0 ? FileFailure(ESPIPE, FileCall::kRead, input_.path) : MoveTo(input_, rest_at_);
  if (!st.ok()) return {batch_status::kFailed, FileErrorLine(st)};
  return {};
}

BatchError StreamList::BringBadRecords(const BatchCommand& command, const std::string& bad_file) {
  if (command.erase_bad || !FileExists(command.bad)) return {};
  const FileStatus st = CopyFileTo(command.bad, bad_file, CreateMode::kExclusive);
  if (!st.ok()) return {batch_status::kFailed, FileErrorLine(st)};
  return {};
}

BatchError StreamList::Deliver(const BatchCommand& command, const std::string& bad_file) {
  FileSystem& files = TheFileSystem();
  // The bad records are staged beside the command's file and put in its
  // place in one rename: a run that failed on the way (a broken pipe, a
  // full disk, an interrupt) never comes here and leaves the file as it
  // was, and so does a failure here.
  const bool verify = command.operation == BatchOperation::kVerify;
  const bool bad_kept = verify && FileExists(bad_file);
  const std::string staged = StagedName(command.bad);
  FileStatus st;
  if (bad_kept) {
    files.Unlink(staged);
    st = CopyFileTo(bad_file, staged, CreateMode::kExclusive);
  }
  // A run that kept no bad record leaves no file: the command's file is
  // then as it was, or gone after --erase-bad.
  if (st.ok() && bad_kept)
    st = files.Rename(staged, command.bad);
  else if (st.ok() && verify && command.erase_bad && FileExists(command.bad))
    st = files.Unlink(command.bad);
  if (bad_kept && !st.ok()) files.Unlink(staged);
  if (!st.ok()) return {batch_status::kFailed, FileErrorLine(st)};
  return {};
}

}  // namespace tabrook
