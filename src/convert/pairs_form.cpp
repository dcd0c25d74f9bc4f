/*
 * Runs the on-screen form of search and replacement fields and turns its text into pairs.
 * EditPairs redraws the form and edits one field at a time in the caller's strings until an exit
 * key ends it. The two FromForm functions read such strings through PairsOf, which takes them
 * alternately as search and replacement. TakePairsValues works in the other direction, checking
 * stored values before they become fields. In string fields a blank that belongs to the entry is
 * held as a marker, so plain blanks at the end are filling.
 */
#include "convert/pairs_form.h"

#include <algorithm>

#include "convert/literal_bytes.h"
#include "globals/globals.h"
#include "platform/console.h"
#include "platform/status.h"
#include "screen/field_editor.h"
#include "screen/help.h"
#include "screen/primitives.h"
#include "screen/text.h"

namespace tabrook {

namespace {

// Numbers run from 1, row by row. With the default layout field 4 has index 3, so it stands in row
// 7 + 3 / 2 = 8 and column 42 + 1 * (17 + 3) = 62.
void FieldPlace(const PairsLayout& layout, int number, int& row, int& col) {
  const int index = number - 1;
  row = layout.first_row + index / layout.per_row;
  col = layout.first_col + (index % layout.per_row) * (layout.width + layout.gap);
}

void DrawFields(std::span<const std::string> fields, const PairsLayout& layout, int current) {
  for (int i = 1; i <= int(fields.size()); ++i) {
    int row = 0, col = 0;
    FieldPlace(layout, i, row, col);
    const std::string& field = fields[size_t(i - 1)];
    PrintTextIn(field, row, col, int(field.size()), i == current ? HighlightColour : WindowText);
  }
  // Done after the printing, so that the cursor ends up on the first column of the current field.
  int row = 0, col = 0;
  FieldPlace(layout, current, row, col);
  Locate(row, col);
}

// The pairs from (search, replacement) values standing in field order: a
// pair for every non-empty search; a replacement without a search is ignored.
template <typename Value>
TranslatePairs PairsOf(std::span<std::string> fields, Value value) {
  TranslatePairs pairs;
  std::string search;
  for (size_t i = 0; i < fields.size(); ++i) {
    // Called even for a replacement that is then dropped, since value() also cleans and refits the
    // field itself.
    std::string v = value(fields[i]);
    if (i % 2 == 0)
      search = std::move(v);
    else if (!search.empty())
      pairs.push_back({std::move(search), std::move(v)});
  }
  // With an odd count the last search has no replacement field, so its text is deleted where
  // found.
  if (fields.size() % 2 == 1 && !search.empty()) pairs.push_back({std::move(search), ""});
  return pairs;
}

}  // namespace

int EditPairs(std::span<std::string> fields, const PairsLayout& layout, int& current, int mask,
              const std::string& tag, std::span<const int> exit_keys) {
  const int count = int(fields.size());
  // Must come before the clamp, whose bounds would be 1 and 0 here.
  if (count == 0) return 27;
  current = std::clamp(current, 1, count);
  const int cursor_row = CursorRow(), cursor_col = CursorCol();
  EditOptions(std::string(1, layout.pad), true, false, false, FastVideo);
  // Only blanks the user typed need the marker; where no blank can be typed,
  // the blanks inside an entry are those a cleaning left.
  const bool blanks_typed = (mask & char_class::kBlank) != 0;
  for (;;) {
    DrawFields(fields, layout, current);
    std::string& field = fields[size_t(current - 1)];
    FitField(field, layout.width);
    int length = int(field.find_last_not_of(layout.pad) + 1);  // npos + 1 is 0
    EditStart(1, false);
    const int code = EditField(field, length, mask, false, HighlightColour);
    // Only the first `length` characters are converted; the filling after them must stay blank.
    if (blanks_typed)
      std::replace(field.begin(), field.begin() + std::clamp(length, 0, layout.width), ' ',
                   layout.typed_blank);
    // F1 and then the exit keys are tested first, so Up, Down or Enter in exit_keys ends the form
    // instead of moving. A code that matches nothing edits the same field again.
    if (code == -key::kF1) {
      ShowHelp(tag);
    } else if (std::find(exit_keys.begin(), exit_keys.end(), code) != exit_keys.end()) {
      // Drawn before the cursor is put back, because DrawFields moves it.
      DrawFields(fields, layout, current);
      Locate(cursor_row, cursor_col);
      return code;
    } else if (code == -key::kDown) {
      if (current < count) ++current;
    } else if (code == -key::kUp) {
      if (current > 1) --current;
    } else if (code == key::kEnter) {
      current = current < count ? current + 1 : 1;
    }
  }
}

// A negative width counts as 0; cast to size_t as it is, it would ask for a huge text.
void FitField(std::string& text, int width) {
  text.resize(size_t(std::max(width, 0)), ' ');
}

TranslatePairs LiteralPairsFromForm(std::span<std::string> fields) {
  return PairsOf(fields, [](std::string& field) {
    std::string bytes = ParseByteValues(field);
    FitField(field);
    return bytes;
  });
}

TranslatePairs StringPairsFromForm(std::span<std::string> fields, char typed_blank) {
  return PairsOf(fields, [typed_blank](std::string& field) {
    TrimBlanks(field, 3);
    // Copied after the trimming and before the refitting, so that no filling gets into the pair.
    std::string value = field;
    FitField(field);
    // Markers turn into blanks only after the trimming, so a typed blank in front of AB still
    // reaches the pair as " AB".
    std::replace(value.begin(), value.end(), typed_blank, ' ');
    return value;
  });
}

namespace {

SettingsRefusal Refused(size_t index, std::string why) {
  return SettingsRefusal{int(index) + 1, std::move(why)};
}

// Whether a literal value is a list of byte values, or why not.
Status CheckByteList(std::string_view value) {
  // Going up to and including value.size() gives an empty value, or one ending in a comma, a last
  // empty item; empty items pass.
  for (size_t start = 0; start <= value.size();) {
    size_t end = value.find(',', start);
    if (end == std::string_view::npos) end = value.size();
    const std::string_view item = value.substr(start, end - start);
    if (item.find_first_not_of("0123456789") != std::string_view::npos) {
      std::string fault = "\"";
      fault += item;
      fault += "\" is no byte value (digits and commas only)";
      return Failure(fault);
    }
    // The length test comes first and keeps std::stoi within int; it also refuses "0065".
    if (item.size() > 3 || (!item.empty() && std::stoi(std::string(item)) > 255))
      return Failure(std::string(item) + " is no byte value (0 to 255)");
    start = end + 1;
  }
  return {};
}

}  // namespace

// A refusal leaves the earlier values already rewritten but not fitted, so they serve as fields
// only after success.
SettingsRefusal TakePairsValues(std::span<std::string> values, bool literal) {
  const size_t width = size_t(kPairFieldWidth);
  for (size_t i = 0; i < values.size(); ++i) {
    std::string value = values[i];
    // Trimmed before the width test, so a literal of 20 bytes ending in 5 blanks fits. The 3-byte
    // string "AB " keeps its blank.
    if (literal || value.size() == width) value.erase(value.find_last_not_of(' ') + 1);
    if (value.size() > width) {
      std::string fault = std::to_string(value.size());
      fault += " bytes; a field holds ";
      fault += std::to_string(width);
      fault += " bytes";
      return Refused(i, fault);
    }
    if (literal) {
      const Status bytes = CheckByteList(value);
      // StringPairsFromForm would trim such bytes away. The cast keeps bytes above 127 from
      // counting as negative.
      if (!bytes.ok()) return Refused(i, bytes.why);
    } else if (!value.empty() && (static_cast<unsigned char>(value.front()) < 32 ||
                                  static_cast<unsigned char>(value.back()) < 32)) {
      return Refused(i, "a control byte at an end of the string");
    } else {
      std::replace(value.begin(), value.end(), ' ', kTypedBlank);
    }
    values[i] = value;
  }
  for (std::string& value : values) FitField(value);
  return {};
}

// Counts fields, not commas: "1,2,3" adds one.
int FieldsWithComma(std::span<const std::string> fields) {
  return int(std::count_if(fields.begin(), fields.end(), [](const std::string& field) {
    return field.find(',') != std::string::npos;
  }));
}

}  // namespace tabrook
