#pragma once
#include <string>

namespace tabrook {

// Row 25: the F1 hint at the left and the text centred.
void ShowHelpLine(const std::string& text);

}  // namespace tabrook
