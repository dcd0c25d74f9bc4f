/*
 * Keeps one process-wide flag that starts false and is set from the locale's codeset name or
 * directly by a caller.
 */
#include "platform/text_locale.h"

#include <langinfo.h>

#include <atomic>
#include <clocale>
#include <cstring>

namespace tabrook {

namespace {
std::atomic<bool> utf8_locale{false};
}

bool LocaleIsUtf8() {
  return utf8_locale.load(std::memory_order_relaxed);
}

void SetLocaleIsUtf8(bool utf8) {
  utf8_locale.store(utf8, std::memory_order_relaxed);
}

bool CodesetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

void TakeEnvironmentCharacterSet() {
  // Must come first: nl_langinfo reports the codeset of the locale in force.
  std::setlocale(LC_CTYPE, "");
  SetLocaleIsUtf8(CodesetIsUtf8());
}

}  // namespace tabrook
