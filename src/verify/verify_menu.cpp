#include "verify/verify_menu.h"

#include <string>

#include "globals/globals.h"
#include "lists/current_list.h"
#include "platform/files.h"
#include "screen/menu.h"
#include "screen/message.h"
#include "screen/windows.h"
#include "tools/file_viewer.h"
#include "verify/print_file.h"
#include "verify/verify_run.h"

namespace tabrook {

namespace {

enum Choice { kGo = 1, kViewBad, kViewList, kViewBackup, kPrintBad };

// "No .BAD File Exists for Current File", the extension in the list's case.
std::string NoFileText(const char* ext) {
  return "No " + ExtensionLike(ext, ListExt) + " File Exists for Current File";
}

// Shows or prints the file when it is there; otherwise says that it is not.
void UseIfExists(const std::string& file, const char* ext, void (*use)(const std::string&)) {
  if (FileExists(file))
    use(file);
  else
    ShowMessage(NoFileText(ext));
}

void RunTool(int choice) {
  switch (choice) {
    case kViewBad:
      UseIfExists(BadFileName(), kBadExt, ViewFile);
      break;
    case kViewList:
      ViewFile(ListFileName());
      break;
    case kViewBackup:
      UseIfExists(BackupFileName(), kBackupExt, ViewFile);
      break;
    case kPrintBad:
      UseIfExists(BadFileName(), kBadExt, PrintFile);
      break;
    default:
      break;
  }
}

}  // namespace

void VerifyMenu() {
  int selection = kGo;
  for (;;) {
    ShowMenu("VERIFY", selection);
    if (selection == -1) return;
    if (selection == kGo) {
      if (VerifyList() == VerifyEnd::kLeaveMenu) return;
      continue;
    }
    PushState(selection);
    RunTool(selection);
    PopState(selection);
  }
}

}  // namespace tabrook
