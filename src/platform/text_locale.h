#pragma once
// Whether the locale the program runs in is UTF-8: only then are list text
// and file names shown as the characters they encode. Set once at start-up
// (tests set it themselves); false until then.

namespace tabrook {

bool LocaleIsUtf8();
void SetLocaleIsUtf8(bool utf8);
// Reads the locale set from the environment (after setlocale).
bool CodesetIsUtf8();
// For a program without a terminal screen: takes the character set of the
// environment's locale (and only that, so numbers stay as they are
// written) and sets LocaleIsUtf8 from it.
void TakeEnvironmentCharacterSet();

}  // namespace tabrook
