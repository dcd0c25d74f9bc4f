#pragma once
// The settings of a divide as its screen keeps them and a ".DIV" settings
// file stores them: the new field's name, the search direction and the
// base names of the suffix and prefix exception files (or "*DISABLED*").

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fields/divide_fields.h"
#include "platform/status.h"
#include "settings/settings_file.h"

namespace tabrook {

inline constexpr const char* kDivideExt = ".DIV";
inline constexpr const char* kRightToLeftText = "Rt to Left";
inline constexpr const char* kLeftToRightText = "Left to Rt";
inline constexpr const char* kNewFieldName = "*NEWFLD*";

// The values in the order of the settings file.
enum DivideValue { kDivideName, kDivideDirection, kDivideSuffixFile, kDividePrefixFile };
using DivideValues = std::array<std::string, 4>;

// A field name that keeps the first record's fields as they are: not
// empty, and no comma, double quote or blank.
bool FitDivideName(std::string_view name);

// Takes loaded values as the divide screen takes them: an unfit name gives
// way to `previous_name`; the direction follows its text, any other text
// keeps `direction`, and the value then names the direction in force.
void TakeDivideValues(DivideValues& values, const std::string& previous_name,
                      DivideDirection& direction);

// Reads an items file; true when it was read.
using ItemsReader = std::function<bool(const std::string& path, std::vector<std::string>& items)>;

// A base name that an exception setting can hold: any name of a file of
// the start directory that the picker lists (longer than 8 characters and
// with dots too), none with a "/".
bool FitExceptionName(std::string_view name);

// The four values of a ".DIV" file taken as they are, or the line of the
// first that is unfit: the name, the direction, a word list's name.
SettingsRefusal CheckDivideValues(std::span<std::string> values);

// The exception list that a setting names (its base name, in the start
// directory, with `ext`), read with `read`; "*DISABLED*" empties `list`, as
// a divide without a list. Fails when the name is unfit for a file or the
// file is not read ("<file> cannot be read"): the setting is then disabled
// and the list empty.
Status TakeExceptionFile(std::string& setting, const std::string& ext,
                         std::vector<std::string>& list, const ItemsReader& read);

}  // namespace tabrook
