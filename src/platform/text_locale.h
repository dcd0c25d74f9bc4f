#pragma once
// Whether the locale the program runs in is UTF-8: only then are list text
// and file names shown as the characters they encode. Set once at start-up
// (tests set it themselves); false until then.

namespace tabrook {

bool LocaleIsUtf8();
void SetLocaleIsUtf8(bool utf8);
// Reads the locale set from the environment (after setlocale).
bool CodesetIsUtf8();

}  // namespace tabrook
