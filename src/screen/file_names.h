#pragma once
// File names as the screens show them: the parts of a name and a name cut to
// the room it has.

#include <string>

namespace tabrook {

// The position of the extension's dot in the base name, or npos. A leading
// dot (a hidden name) is no extension.
size_t ExtensionDot(const std::string& path);

// A file name cut to `width` characters, as a name is shown in a place too
// small for it: the start and the end of its base name around a "~", then
// its extension ("customers_jan.txt" in 12: "cust~jan.txt").
// A name in UTF-8 (in a UTF-8 locale) is cut before a character, never
// inside one.
std::string ShortFileName(const std::string& name, size_t width);
// The same for a place on the screen `width` cells wide: a name in UTF-8,
// shown as its characters, counts its cells instead of its bytes.
std::string ShownFileName(const std::string& name, size_t width);

}  // namespace tabrook
