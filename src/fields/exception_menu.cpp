/*
 * Loops over a menu that changes one exception setting, keeping the word list and its displayed
 * name in step. Editing or creating a file returns to the menu and leaves the list in use alone;
 * the file has to be loaded to take effect.
 */
#include "fields/exception_menu.h"

#include "fields/items_editor.h"
#include "fields/items_file.h"
#include "globals/globals.h"
#include "screen/menu.h"
#include "screen/scoped_help_tag.h"
#include "screen/windows.h"

namespace tabrook {

namespace {
constexpr int kLoad = 1, kEdit = 2, kCreate = 3, kDisable = 4;
}  // namespace

void ExceptionMenu(const ExceptionSetting& setting, std::vector<std::string>& list,
                   std::string& shown) {
  // The menu takes the help tag; the divide screen wants its own back.
  const ScopedHelpTag tag;
  pushscr();
  DimScreen();
  int choice = 1;
  bool done = false;
  while (!done) {
    ShowMenu(setting.menu, choice);
    PushState(choice);
    std::string name;
    switch (choice) {
      case kLoad:
        // A cancelled or failed load leaves both `list` and `shown` as they were and shows the
        // menu again.
        if (LoadItemsFile(setting.ext, list, name) == 0) {
          shown = name;
          done = true;
        }
        break;
      case kEdit:
        EditItems(ItemsEditMode::kEdit, setting.title, setting.ext, "EDIT_EXCEPTS", name);
        break;
      case kCreate:
        EditItems(ItemsEditMode::kCreate, setting.title, setting.ext, "CREATE_EXCEPTS", name);
        break;
      case kDisable:
        list.clear();
        shown = kDisabled;
        done = true;
        break;
      default:  // Esc
        done = true;
        break;
    }
    PopState(choice);
    // A negative choice is put back to the first entry before the menu could be shown again.
    if (choice < 0) choice = 1;
  }
  popscr();
}

}  // namespace tabrook
