#pragma once
// Search and replace of character strings inside the fields of a record.
// Pure; the buffers are the caller's and are reused from field to field, so
// that a run takes no memory per field.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/translate_pairs.h"

namespace tabrook {

// The change mask of a field: one character per character of the field,
// '-' for a character as it was read and '+' for one that a replacement
// put there. Only regions that are all '-' are replaced, so inserted text
// is never searched again, by the same pair or by a later one.
inline constexpr char kReadChar = '-';
inline constexpr char kReplacedChar = '+';

// Replaces `search` by `replacement` in the field and keeps the mask in step.
// A caret at the start of the search anchors it to the start of the field,
// one at its end to the end ("^X^": the whole field is X; "^^": the field is
// empty); each anchored search replaces at most once, and a search with
// carets only inside matches nothing. Any other search (the lone "^"
// included) replaces every free occurrence, left to right. Exact bytes:
// case, blanks and quotes count.
void ReplaceInField(std::string& field, std::string& mask, std::string_view search,
                    std::string_view replacement);

// False when no pair can change a field that is part of the text: none of
// their search texts (without anchoring carets) stands in it. Runs skip the
// splitting of records that this clears.
bool PairsMayMatch(std::string_view text, const TranslatePairs& pairs);

// Every pair in turn on the field, with a fresh mask.
void ReplacePairsInField(std::string& field, std::string& mask, const TranslatePairs& pairs);

// The pairs on every field (target 0) or on field `target` (1-based) only;
// a target beyond the fields changes nothing.
void ReplacePairsInFields(std::span<std::string> fields, int target, const TranslatePairs& pairs,
                          std::string& mask);

// The pairs on every field of records split into n fields, as splitting a
// record into copies of n fields (empty ones where it has fewer), changing
// each and joining them, its surplus fields after them as they stand, would
// give; only the fields that a pair's text stands in are copied. The
// buffers are kept from record to record.
class EveryFieldReplacer {
 public:
  explicit EveryFieldReplacer(const TranslatePairs& pairs);
  // The view holds until the next call.
  std::string_view Replace(std::string_view record, int n);

 private:
  TranslatePairs pairs_;
  std::vector<std::string> texts_;  // the pairs' search texts without anchors
  bool any_field_ = false;          // some pair can change an empty field
  std::vector<std::string_view> fields_;
  std::vector<char> may_;  // 1 for the fields a pair's text stands in
  std::string field_, mask_, joined_;
};

}  // namespace tabrook
