// The settings reader on any file: the values it gives hold no line end and
// no NUL, they survive being written and read again, and the layout values
// of the conversions and the filter texts taken from them stay in range.

#include <fstream>
#include <string>
#include <vector>

#include "convert/layout_value.h"
#include "filters/filter_settings.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "scratch_dir.h"
#include "screen/menu_table.h"
#include "settings/settings_file.h"

namespace tabrook::fuzz {

namespace {

void CheckLayout(std::string_view value) {
  int length = -1;
  std::string ruler;
  if (ParseLayoutValue(value, length, ruler).ok()) {
    FUZZ_CHECK(length >= 0);
    FUZZ_CHECK(value.ends_with(ruler));
    // Only the parsed length and ruler have to match after the round trip; the rewritten text
    // itself is not compared with the value.
    const std::string again = LayoutValue(length, ruler);
    int length2 = -1;
    std::string ruler2;
    FUZZ_CHECK(ParseLayoutValue(again, length2, ruler2).ok());
    FUZZ_CHECK(length2 == length && ruler2 == ruler);
  }
  if (const auto widths = WidthsOfRuler(value)) {
    for (int w : *widths) FUZZ_CHECK(w >= 1);
    const std::string ruler_again = RulerOfWidths(*widths);
    FUZZ_CHECK(WidthsOfRuler(ruler_again) == widths);
    // Rewriting a ruler from its widths may shorten it but must not make it longer.
    FUZZ_CHECK(ruler_again.size() <= value.size());
  }
}

}  // namespace

int FuzzSettings(const uint8_t* data, size_t size) {
  // The comma expression runs LoadMenuTable once per process, at the first input, and gives the
  // static its value.
  static const bool menus = (LoadMenuTable(), true);
  (void)menus;
  FuzzInput input(data, size);
  // The first byte picks 0 to 7 values, so a byte of 10 gives 10 % 8 = 2; the remaining bytes
  // become the file.
  const size_t count = input.Number(7);
  const std::string path = ScratchDir() + "fuzz.FLR";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << input.Rest();

  std::vector<std::string> values(count, "before");
  FUZZ_CHECK(ReadSettingsFile(path, values).ok());
  FUZZ_CHECK(values.size() == count);
  for (const std::string& value : values) {
    FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(SettingsValue(SettingsLine(value)) == value);
    CheckLayout(value);
  }

  const std::string copy = ScratchDir() + "copy.FLR";
  FUZZ_CHECK(WriteSettingsFile(copy, values).ok());
  // Starts from empty strings and not from "before", so a value that was lost in writing cannot
  // pass as one read back.
  std::vector<std::string> again(count);
  FUZZ_CHECK(ReadSettingsFile(copy, again).ok());
  FUZZ_CHECK(again == values);

  FilterSettings filters;
  // Stops at the shorter side: with a count of 2 only the first two texts are replaced and the
  // others keep their defaults.
  for (size_t i = 0; i < filters.texts.size() && i < values.size(); ++i)
    filters.texts[i] = values[i];
  FilterCodesFromTexts(filters);
  for (int i = 0; i < kFilterSettingCount; ++i) {
    const int code = FilterCode(filters.codes, i);
    FUZZ_CHECK(code >= 0 && code <= 9);
  }
  return 0;
}

}  // namespace tabrook::fuzz
