#include "lists/file_error.h"

#include <cstring>

#include "lists/current_list.h"
#include "screen/file_names.h"
#include "screen/message.h"

namespace tabrook {

namespace {

// The words before the file name.
const char* Action(FileCall call) {
  switch (call) {
    case FileCall::kOpenRead:
      return "Cannot open";
    case FileCall::kCreate:
      return "Cannot create";
    case FileCall::kRead:
      return "Cannot read";
    case FileCall::kWrite:
      return "Cannot write";
    case FileCall::kSync:
      return "Cannot save";
    case FileCall::kClose:
      return "Cannot close";
    case FileCall::kStat:
    case FileCall::kLstat:
    case FileCall::kRealPath:
      return "Cannot find";
    case FileCall::kSetMode:
    case FileCall::kSetOwner:
      return "Cannot set rights of";
    case FileCall::kLink:
      return "Cannot back up";
    case FileCall::kRename:
      return "Cannot rename";
    case FileCall::kUnlink:
      return "Cannot delete";
    case FileCall::kSyncDir:
      return "Cannot save directory";
    case FileCall::kLock:
      return "Cannot lock";
    case FileCall::kStatOpen:
      return "Cannot find";
    case FileCall::kNotRegular:
    case FileCall::kSameFile:
    case FileCall::kInUse:
    case FileCall::kChanged:
    case FileCall::kSymlink:
    case FileCall::kTooLarge:
    case FileCall::kNone:
      break;
  }
  return "Error with";
}

// The file's own name (a directory's last part), fitted to what room the
// rest of the line leaves.
std::string Fitted(std::string path, size_t others) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::string name = BaseNameOf(path).empty() ? path : BaseNameOf(path);
  const size_t room = others < kMessageWidth ? kMessageWidth - others : 0;
  return ShortFileName(name, room < 12 ? 12 : room);
}

// What follows the file's name for a refusal that no system call made;
// nullptr for the others.
const char* RefusalTail(FileCall call) {
  switch (call) {
    case FileCall::kNotRegular:
      return " is not a regular file";
    case FileCall::kSameFile:
      return " is the list file itself";
    case FileCall::kSymlink:
      return " is a symbolic link";
    case FileCall::kChanged:
      return " was changed meanwhile: not replaced";
    case FileCall::kTooLarge:
      return " is too large to be read";
    default:
      return nullptr;
  }
}

// The line, with the file's name as `name` gives it for the room the rest
// of the line leaves.
template <typename Name>
std::string ErrorLine(const FileStatus& status, Name name) {
  if (const char* tail = RefusalTail(status.call)) {
    const std::string text = tail;
    return name(text.size()) + text;
  }
  if (status.call == FileCall::kInUse) {
    // The work file is shared by every list of the base name.
    const std::string head = "Another run works on ";
    std::string base = name(head.size() + 2);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > base.rfind('/') + 1) base.resize(dot);
    return head + base + ".*";
  }
  const std::string action = std::string(Action(status.call)) + " ";
  const std::string reason = std::string(": ") + std::strerror(status.error);
  return action + name(action.size() + reason.size()) + reason;
}

}  // namespace

std::string FileErrorText(const FileStatus& status) {
  return ErrorLine(status, [&](size_t others) { return Fitted(status.path, others); });
}

std::string FileErrorLine(const FileStatus& status) {
  return ErrorLine(status, [&](size_t) { return status.path; });
}

void ReportFileError(const FileStatus& status) {
  ShowMessage(FileErrorText(status));
}

void ReportRunNotice(const std::string& text) {
  ShowMessage(text);
}

void ReportFileText(const std::string& text) {
  ShowMessage(text);
}

}  // namespace tabrook
