#include "platform/console.h"

#include <stdexcept>

namespace tabrook {

namespace {
Console* current_console = nullptr;
}

std::string Console::ReadKeyString() {
  std::string k = NextKey();
  if (ScanCode(k) == key::kIns) ToggleInsert();
  return k;
}

Console& TheConsole() {
  if (!current_console) throw std::logic_error("no console installed");
  return *current_console;
}

void SetConsole(Console* console) { current_console = console; }

}  // namespace tabrook
