#include "lists/switch_list.h"

#include <string>

#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "lists/header_record.h"
#include "lists/list_picker.h"
#include "lists/list_text_form.h"
#include "screen/help.h"

namespace tabrook {

namespace {

// Checks the structure of the list just picked and settles its header;
// false when the user turned it down, so that the picker opens again.
bool AcceptList() {
  bool split;
  do {
    split = false;
    DecideListTextForm();  // the header window shows the list's text
    bool found = false;
    const FileStatus probed = ProbeLineEnds(ListFileName(), found);
    if (!found) {
      if (!probed.ok()) {
        ReportFileError(probed);
        return false;
      }
      ShowHelp("BAD_STRUCT");
      split = DefineHeader();
    } else if (HeaderMenuEnabled && AnalyseHeader() <= 0) {
      return false;
    }
  } while (split);  // after a split the list is looked at again
  return true;
}

}  // namespace

void SwitchList() {
  const std::string old_path = ListPath, old_name = ListName, old_ext = ListExt;
  for (;;) {
    std::string directory = ListPath;
    const FileChoice choice = ChooseFile("FILES", "CHOOSE_FILE", "*.TXT", directory, true);
    if (choice.cancelled) break;
    ListPath = directory;
    ListName = choice.name;
    ListExt = choice.extension;
    if (AcceptList()) return;
    ListName.clear();
  }
  if (ListName.empty()) {
    ListPath = old_path;
    ListName = old_name;
    ListExt = old_ext;
  }
  DecideListTextForm();
}

}  // namespace tabrook
