#pragma once
// The Filter choice of the main menu: the FILTER menu with its Records,
// Fields and Phone screens.

namespace tabrook {

void FilterOperation();

}  // namespace tabrook
