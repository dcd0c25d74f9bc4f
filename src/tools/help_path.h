#pragma once
#include <string>

namespace tabrook {

// The help file to use: TABROK.HLP in the start directory when it can be
// read there, else the copy beside the executable, else the copy installed
// under the executable's prefix (../share/tabrook/), else the copy of the
// configured install prefix (whose path is given even when it is missing,
// so the help window can say so).
std::string LocateHelpFile(const std::string& start_dir);

}  // namespace tabrook
