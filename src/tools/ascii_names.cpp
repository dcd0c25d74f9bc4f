/*
 * Looks up names for byte values 0 to 32 by direct index in two parallel tables and handles 127
 * apart, as it lies beyond them. The views returned point at string literals and stay valid
 * throughout the program.
 */
#include "tools/ascii_names.h"

namespace tabrook {

namespace {

constexpr int kDel = 127;

// The position is the value: entry 27 is "Esc", so an inserted entry would shift all later names.
constexpr std::string_view kKeyNames[33] = {
    "Ctrl 2", "Ctrl A",  "Ctrl B", "Ctrl C", "Ctrl D", "Ctrl E", "Ctrl F", "Ctrl G", "BakSpc",
    "Tab",    "Ctrl J",  "Ctrl K", "Ctrl L", "Ctrl M", "Ctrl N", "Ctrl O", "Ctrl P", "Ctrl Q",
    "Ctrl R", "Ctrl S",  "Ctrl T", "Ctrl U", "Ctrl V", "Ctrl W", "Ctrl X", "Ctrl Y", "Ctrl Z",
    "Esc",    "Ctrl \\", "Ctrl ]", "Ctrl 6", "Ctrl -", "Space"};

constexpr std::string_view kMnemonics[33] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP"};

}  // namespace

std::string_view KeyName(int value) {
  if (value >= 0 && value <= 32) return kKeyNames[value];
  return value == kDel ? "CtrlBS" : "";
}

std::string_view Mnemonic(int value) {
  if (value >= 0 && value <= 32) return kMnemonics[value];
  return value == kDel ? "DEL" : "";
}

}  // namespace tabrook
