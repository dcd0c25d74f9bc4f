#pragma once
// Names of the byte values in the ASCII tools: the key that types a control
// character on a PC keyboard, and the standard mnemonic of each control
// character for printed reports.

#include <string_view>

namespace tabrook {

// "Ctrl A" for 1, "Esc" for 27, "Space" for 32, "CtrlBS" for 127; empty for
// every value that is no control character or blank.
std::string_view KeyName(int value);
// "NUL" for 0, "SP" for 32, "DEL" for 127; empty for the other values.
std::string_view Mnemonic(int value);

}  // namespace tabrook
