#pragma once
// The field layout as the ".FMT" settings files keep it, shared by both
// conversions: the record length as a signed decimal (" 51"), a "/", and a
// ruler with one byte per column of the record. A field of one column is the
// byte 18; a wider field is the byte 16 at its first column, blanks, and the
// byte 17 at its last. Columns of no field are blanks.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "settings/settings_file.h"

namespace tabrook {

inline constexpr char kStartMark = '\x10';  // shown as a right-pointing triangle
inline constexpr char kEndMark = '\x11';    // a left-pointing triangle
inline constexpr char kOneMark = '\x12';    // an up-down arrow

// The ".FMT" extension of layout settings files.
inline constexpr const char* kLayoutExt = ".FMT";

// The ruler of fields of these widths side by side; width 0 adds nothing.
std::string RulerOfWidths(std::span<const int> widths);

// The widths of the fields a ruler marks, left to right. Blanks between
// fields are passed over. Nothing comes back when the ruler holds any other
// byte than the blank and the three marks, or its marks are out of order (an
// end with no start, a start or one-column mark inside a field, a field
// still open at the end).
std::optional<std::vector<int>> WidthsOfRuler(std::string_view ruler);

// The settings value: the length with its leading blank, "/", the ruler.
std::string LayoutValue(int record_length, std::string_view ruler);

// Splits a settings value at its first "/": the decimal number before it
// (blanks around it allowed) and the text after it. Fails when there is no
// "/" or no number.
Status ParseLayoutValue(std::string_view value, int& record_length, std::string& ruler);

// The longest record a layout value may give.
inline constexpr int kMaxLayoutLength = 32767;

// A settings value as the conversion to delimited records takes it: a
// record length from 1 to kMaxLayoutLength and a ruler of blanks and marks
// only. Fails (length and ruler unchanged) for any other value.
Status TakeLayoutValue(std::string_view value, int& record_length, std::string& ruler);

// A settings value as the conversion to fixed records takes it: the widths
// its ruler marks, whatever its record length; nothing when it holds no "/"
// or its ruler no fields in order.
std::optional<std::vector<int>> WidthsOfLayoutValue(std::string_view value);

// A ".FMT" value as the conversion to delimited records takes it whole, or
// why not: no record length from 1 to kMaxLayoutLength, a ruler of other
// bytes than blanks and marks, or marks past the record length.
SettingsRefusal CheckRecordLayout(std::string_view value);

// The same for the conversion to fixed records: the ruler's fields in
// order, none wider than a width can be (999).
SettingsRefusal CheckFieldLayout(std::string_view value);

}  // namespace tabrook
