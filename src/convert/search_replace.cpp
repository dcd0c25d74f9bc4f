#include "convert/search_replace.h"

namespace tabrook {

namespace {

constexpr char kCaret = '^';

bool Free(std::string_view mask, size_t pos, size_t length) {
  return mask.substr(pos, length).find_first_not_of(kReadChar) == std::string_view::npos;
}

void Put(std::string& field, std::string& mask, size_t pos, size_t length,
         std::string_view replacement) {
  field.replace(pos, length, replacement);
  mask.replace(pos, length, replacement.size(), kReplacedChar);
}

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
      const size_t pos = field.size() - tail.size();
      if (Free(mask, pos, tail.size())) Put(field, mask, pos, tail.size(), replacement);
    }
  }
  // A caret only inside the search anchors nothing and matches nothing.
}

}  // namespace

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
      from = found + replacement.size();
    } else {
      from = found + 1;
    }
  }
}

bool PairsMayMatch(std::string_view text, const TranslatePairs& pairs) {
  for (const TranslatePair& pair : pairs) {
    std::string_view search = pair.search;
    if (search != "^") {
      if (search.starts_with(kCaret)) search.remove_prefix(1);
      if (search.ends_with(kCaret)) search.remove_suffix(1);
    }
    // No pair matches where none finds its text: nothing is replaced, so
    // neither can a later pair find text that an earlier one put there.
    if (search.empty() || text.find(search) != std::string_view::npos) return true;
  }
  return false;
}

void ReplacePairsInField(std::string& field, std::string& mask, const TranslatePairs& pairs) {
  if (!PairsMayMatch(field, pairs)) return;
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

}  // namespace tabrook
