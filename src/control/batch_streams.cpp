/*
 * Lets a run that works on a named list file serve standard input and output. Take copies standard
 * input into a file in a scratch directory, BringBadRecords puts a copy of the existing bad-record
 * file where the run can use it, and Deliver hands the results over after the run. The destructor
 * removes the directory, so Deliver has to come before the object goes.
 */
#include "control/batch_streams.h"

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

// Every byte of `from` to `to`, short writes continued.
FileStatus CopyBytes(const OpenFile& from, const OpenFile& to) {
  FileSystem& files = TheFileSystem();
  std::vector<char> buffer(kChunk);
  for (;;) {
    // Looked at before each chunk, so a long copy stops within about a megabyte of an interrupt,
    // reported as EINTR.
    if (InterruptSignal() != 0) return FileFailure(EINTR, FileCall::kRead, from.path);
    size_t got = 0;
    FileStatus st = files.Read(from, buffer.data(), buffer.size(), got);
    // A good status with no bytes is the end of the input, and returning it reports success.
    if (!st.ok() || got == 0) return st;
    // If 1000 bytes were read and a write takes 600, the next one starts at offset 600 with the
    // remaining 400.
    for (size_t done = 0; done < got;) {
      size_t written = 0;
      st = files.Write(to, buffer.data() + done, got - done, written);
      if (!st.ok()) return st;
      done += written;
    }
  }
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
  // Closing can reveal a write error, so its status counts, but an earlier failure is kept as the
  // more telling one.
  if (out.is_open()) {
    const FileStatus closed = files.Close(out);
    if (st.ok()) st = closed;
  }
  files.Close(in);
  return st;
}

// The file replaced by a copy of `from` in one step: written beside it
// under a hidden name, then renamed over it.
FileStatus ReplaceByCopy(const std::string& from, const std::string& to) {
  const std::string temporary = DirectoryOf(to) + "." + BaseNameOf(to) + ".new~";
  // A leftover from a stopped run would otherwise be in the way of the exclusive create.
  TheFileSystem().Unlink(temporary);
  FileStatus st = CopyFileTo(from, temporary, CreateMode::kExclusive);
  if (st.ok()) st = TheFileSystem().Rename(temporary, to);
  if (!st.ok()) TheFileSystem().Unlink(temporary);
  return st;
}

}  // namespace

StreamList::~StreamList() {
  if (!dir_.empty()) RemoveScratchDirectory(dir_);
}

bool StreamList::Take(BatchError& error) {
  FileStatus st = MakeScratchDirectory(dir_);
  if (!st.ok()) {
    // An empty dir_ tells the destructor that there is no directory to remove.
    dir_.clear();
    error = {batch_status::kFailed, FileErrorLine(st)};
    return false;
  }
  path_ = dir_ + "standard-input.txt";
  OpenFile out;
  st = TheFileSystem().Create(path_, CreateMode::kExclusive, 0600, out);
  if (st.ok()) st = CopyBytes(StandardInput(), out);
  if (out.is_open()) {
    const FileStatus closed = TheFileSystem().Close(out);
    if (st.ok()) st = closed;
  }
  // Tested after the file is closed and ahead of the copy's own status, so an interrupt is
  // reported as such and not as a read error.
  if (InterruptSignal() != 0) {
    error = {batch_status::kFailed, "interrupted while reading standard input"};
    return false;
  }
  if (!st.ok()) error = {batch_status::kFailed, FileErrorLine(st)};
  return st.ok();
}

bool StreamList::BringBadRecords(const BatchCommand& command, const std::string& bad_file,
                                 BatchError& error) {
  if (command.erase_bad || !FileExists(command.bad)) return true;
  const FileStatus st = CopyFileTo(command.bad, bad_file, CreateMode::kExclusive);
  if (!st.ok()) error = {batch_status::kFailed, FileErrorLine(st)};
  return st.ok();
}

bool StreamList::Deliver(const BatchCommand& command, const std::string& bad_file,
                         BatchError& error) {
  FileStatus st;
  // The bad records are put in place first; if that fails, no byte of the list goes to standard
  // output.
  if (command.operation == BatchOperation::kVerify) {
    // A run that kept no bad record leaves no file: the command's file is
    // then as it was, or gone after --erase-bad.
    if (FileExists(bad_file))
      st = ReplaceByCopy(bad_file, command.bad);
    else if (command.erase_bad && FileExists(command.bad))
      st = TheFileSystem().Unlink(command.bad);
  }
  OpenFile in;
  if (st.ok()) st = TheFileSystem().OpenRead(path_, in);
  if (st.ok()) {
    st = CopyBytes(in, StandardOutput());
    TheFileSystem().Close(in);
  }
  if (!st.ok()) error = {batch_status::kFailed, FileErrorLine(st)};
  return st.ok();
}

}  // namespace tabrook
