#pragma once
// The pairs of a translation: what to search for and what to put in its
// place, in the order they stand in the pairs form. Literal translation
// holds byte sequences here, search and replace character strings.

#include <string>
#include <vector>

namespace tabrook {

struct TranslatePair {
  std::string search;       // never empty
  std::string replacement;  // empty: what the search matches is deleted
};

using TranslatePairs = std::vector<TranslatePair>;

}  // namespace tabrook
