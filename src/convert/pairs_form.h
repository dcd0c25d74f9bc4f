#pragma once
// The form of search and replacement pairs: fields side by side in rows,
// each a fixed-width text filled with blanks. A blank that the user types is
// held as a marker character, so that it can be told from the blanks that
// fill the rest of the field and survives the trimming of the entries.

#include <span>
#include <string>

#include "convert/translate_pairs.h"
#include "settings/settings_file.h"

namespace tabrook {

inline constexpr int kPairFields = 26;      // 13 pairs: search, replacement
inline constexpr int kPairFieldWidth = 17;  // bytes of one field
inline constexpr char kTypedBlank = '\xF9';

struct PairsLayout {
  char pad = ' ';                  // fills the field after its entry
  char typed_blank = kTypedBlank;  // stands for a blank the user typed
  int width = kPairFieldWidth;
  int per_row = 2;
  int first_row = 7;
  int first_col = 42;
  int gap = 3;  // columns between two fields of a row
};

// Edits the fields (each `width` characters) from field `current` (1-based;
// it says where the user left off on return). Down and Enter go to the next
// field (Enter from the last to the first), Up to the previous one, F1 shows
// the topic `tag`. A key of `exit_keys` (editor codes: 27 Esc, negative scan
// codes of extended keys) ends the form and is returned. The text cursor is
// where it was before.
int EditPairs(std::span<std::string> fields, const PairsLayout& layout, int& current, int mask,
              const std::string& tag, std::span<const int> exit_keys);

// The text as a form field holds it: padded with blanks to `width`, or cut.
void FitField(std::string& text, int width = kPairFieldWidth);

// Literal pairs from the fields of byte-value lists; each field is cleaned
// as the values are read (see ParseByteValues) and fitted again.
TranslatePairs LiteralPairsFromForm(std::span<std::string> fields);

// Character-string pairs: every entry is trimmed of bytes 0-32 at both ends
// (the field keeps the trimmed text, fitted again) and the typed-blank
// markers become blanks in the pairs.
TranslatePairs StringPairsFromForm(std::span<std::string> fields, char typed_blank = kTypedBlank);

// The values of a pairs settings file (.TRL with `literal`, else .TRR or
// .TRF) as the form's fields, each taken whole or the file refused. A value
// of exactly the field's width is the form's own: its trailing blanks are
// the filling. Any other value stands as it is; in a string every blank is
// part of the string (held as the typed-blank marker). Longer than the field,
// bytes below 32 at the ends of a string, and anything but byte values 0 to
// 255 separated by commas in a literal value do not fit.
SettingsRefusal TakePairsValues(std::span<std::string> values, bool literal);

// How many fields hold a comma, which a search and replace on whole records
// cannot take (it would change the fields of the record).
int FieldsWithComma(std::span<const std::string> fields);

}  // namespace tabrook
