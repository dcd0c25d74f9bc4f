/*
 * Applies search and replacement pairs to the fields of a record, in pair order. A mask kept
 * beside each field marks inserted characters, and a match is replaced only where the mask shows
 * none, so that later pairs leave earlier results alone. ReplacePairsInField makes that mask and
 * hands it from pair to pair through ReplaceInField. EveryFieldReplacer does this for whole
 * records, first finding the fields that could change so that the rest are joined without a copy
 * of their own.
 */
#include "convert/search_replace.h"

#include <algorithm>

#include "lists/delimited.h"

namespace tabrook {

namespace {

constexpr char kCaret = '^';

// A length of 0 is free at any position, which lets "^^" match an empty field.
bool Free(std::string_view mask, size_t pos, size_t length) {
  return mask.substr(pos, length).find_first_not_of(kReadChar) == std::string_view::npos;
}

// Field and mask get the same cut and the same growth, so positions keep matching: "XYZ" over two
// characters turns "--" into "+++". An empty replacement leaves no mark, so a later pair can match
// across the gap.
void Put(std::string& field, std::string& mask, size_t pos, size_t length,
         std::string_view replacement) {
  field.replace(pos, length, replacement);
  mask.replace(pos, length, replacement.size(), kReplacedChar);
}

// Needs a non-empty search, as front() is read at once. Only the outer carets are taken off; an
// inner one is matched as a plain character, so "^A^B" looks for "A^B" at the start.
void ReplaceAnchored(std::string& field, std::string& mask, std::string_view search,
                     std::string_view replacement) {
  const bool at_start = search.front() == kCaret;
  const bool at_end = search.size() > 1 && search.back() == kCaret;
  if (at_start && at_end) {
    const std::string_view whole = search.substr(1, search.size() - 2);
    if (field == whole && Free(mask, 0, mask.size()))
      Put(field, mask, 0, field.size(), replacement);
  } else if (at_start) {
    const std::string_view head = search.substr(1);
    if (std::string_view(field).starts_with(head) && Free(mask, 0, head.size()))
      Put(field, mask, 0, head.size(), replacement);
  } else if (at_end) {
    const std::string_view tail = search.substr(0, search.size() - 1);
    if (std::string_view(field).ends_with(tail)) {
      // Cannot wrap below 0, since ends_with has shown the field to be at least as long as the
      // tail.
      const size_t pos = field.size() - tail.size();
      if (Free(mask, pos, tail.size())) Put(field, mask, pos, tail.size(), replacement);
    }
  }
  // A caret only inside the search anchors nothing and matches nothing.
}

}  // namespace

// The mask must be as long as the field on entry. Both may change length here, and the mask
// carries over to the next pair.
void ReplaceInField(std::string& field, std::string& mask, std::string_view search,
                    std::string_view replacement) {
  if (search.empty()) return;
  if (search != "^" && search.find(kCaret) != std::string_view::npos) {
    ReplaceAnchored(field, mask, search, replacement);
    return;
  }
  size_t from = 0;
  for (;;) {
    const size_t found = field.find(search, from);
    if (found == std::string::npos) return;
    if (Free(mask, found, search.size())) {
      Put(field, mask, found, search.size(), replacement);
      // Goes on behind the inserted text, so replacing "a" by "aa" ends.
      from = found + replacement.size();
    } else {
      // Moves one byte only, since a free match may overlap the blocked one: "aaa" with mask "+--"
      // has "aa" blocked at 0 but free at 1.
      from = found + 1;
    }
  }
}

// The text a search finds, without the carets that anchor it.
std::string_view SearchText(std::string_view search) {
  if (search != "^") {
    if (search.starts_with(kCaret)) search.remove_prefix(1);
    if (search.ends_with(kCaret)) search.remove_suffix(1);
  }
  return search;
}

// Anchors are ignored, so true is no promise: "^AB" passes for "xAB" though nothing will be
// replaced.
bool PairsMayMatch(std::string_view text, const TranslatePairs& pairs) {
  for (const TranslatePair& pair : pairs) {
    const std::string_view search = SearchText(pair.search);
    // No pair matches where none finds its text: nothing is replaced, so
    // neither can a later pair find text that an earlier one put there.
    if (search.empty() || text.find(search) != std::string_view::npos) return true;
  }
  return false;
}

void ReplacePairsInField(std::string& field, std::string& mask, const TranslatePairs& pairs) {
  if (!PairsMayMatch(field, pairs)) return;
  // Reset only once a pair may match; after the early return the mask still belongs to an earlier
  // field.
  mask.assign(field.size(), kReadChar);
  for (const TranslatePair& pair : pairs)
    ReplaceInField(field, mask, pair.search, pair.replacement);
}

void ReplacePairsInFields(std::span<std::string> fields, int target, const TranslatePairs& pairs,
                          std::string& mask) {
  if (target == 0) {
    for (std::string& field : fields) ReplacePairsInField(field, mask, pairs);
  } else if (target >= 1 && size_t(target) <= fields.size()) {
    ReplacePairsInField(fields[size_t(target - 1)], mask, pairs);
  }
}

EveryFieldReplacer::EveryFieldReplacer(const TranslatePairs& pairs) : pairs_(pairs) {
  for (const TranslatePair& pair : pairs_) {
    // Only an empty search or "^^" leaves an empty text. It stands in every field, so all fields
    // must then be tried.
    texts_.emplace_back(SearchText(pair.search));
    any_field_ = any_field_ || texts_.back().empty();
  }
}

std::string_view EveryFieldReplacer::Replace(std::string_view record, int n) {
  const size_t count = size_t(std::max(n, 0));
  fields_.resize(count);
  size_t surplus = record.size();
  const size_t filled = size_t(SplitFields(record, fields_, surplus));
  // The fields that PairsMayMatch would clear, found by looking for each
  // text in the record once instead of in every field: a field holds the
  // text where the record holds it within the field's bytes.
  may_.assign(count, any_field_ ? 1 : 0);
  if (!any_field_) {
    // Works only while the fields are views into the record itself, as their offsets come from
    // pointer differences.
    const auto end_of = [&](size_t field) {
      return size_t(fields_[field].data() - record.data()) + fields_[field].size();
    };
    // Positions rise, so `field` only moves forward for one text. In "AB,CD,AB" the text "AB" at 0
    // ends at 2 and marks field 0; at 6 it passes the ends 2 and 5 and marks field 2. A text
    // reaching over a comma, such as "B,C", marks nothing.
    for (const std::string& text : texts_) {
      size_t field = 0;
      for (size_t at = record.find(text); at < surplus; at = record.find(text, at + 1)) {
        while (field < filled && at > end_of(field)) ++field;
        if (field == filled) break;
        if (at + text.size() <= end_of(field)) may_[field] = 1;
      }
    }
  }
  joined_.clear();
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) joined_ += ',';
    if (may_[i]) {
      field_.assign(fields_[i]);
      ReplacePairsInField(field_, mask_, pairs_);
      joined_ += field_;
    } else {
      joined_ += fields_[i];
    }
  }
  joined_ += record.substr(surplus);
  return joined_;
}

}  // namespace tabrook
