#pragma once
// The settings screen of the record and field filters.

#include <string>

namespace tabrook {

// Mode 1 filters every field ("Records"), mode 2 one picked field
// ("Fields"); `extension` names the settings files of the mode. Starts from
// the default settings and ends with Esc or after a run started with F10.
void EditFilterSettings(int mode, const std::string& extension);

}  // namespace tabrook
