#pragma once
// Names shown side by side in places too small for them (the picker's
// columns): each shortened as ShortFileName does, and where two would then
// read the same, shortened again so that every name shows a text of its own.

#include <string>
#include <vector>

namespace tabrook {

// The text of each name in `width` characters; no two texts are equal when
// no two names are. Names that fit are shown as they are.
std::vector<std::string> DistinctShortNames(const std::vector<std::string>& names, size_t width);

}  // namespace tabrook
