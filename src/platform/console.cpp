/*
 * Turns the key a backend decodes into the key string callers get, and holds the one console
 * pointer the program shares, which must be set before TheConsole is called.
 */
#include "platform/console.h"

#include <stdexcept>

#include "platform/cp437.h"
#include "platform/utf8_text.h"

namespace tabrook {

namespace {
Console* current_console = nullptr;
}

std::string Console::ReadKeyString() {
  std::string k = NextKey();
  if (ScanCode(k) == key::kIns) ToggleInsert();
  if (IsCharacterKey(k) && !character_keys_) {
    const Utf8Char c = DecodeUtf8(k);
    const int byte = c.valid ? UnicodeToCp437(c.code) : -1;
    // Byte 0 is refused along with -1.
    k = byte > 0 ? std::string(1, char(byte)) : std::string();
  }
  return k;
}

Console& TheConsole() {
  if (!current_console) throw std::logic_error("no console installed");
  return *current_console;
}

void SetConsole(Console* console) {
  current_console = console;
}

}  // namespace tabrook
