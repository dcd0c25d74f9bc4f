#pragma once

namespace tabrook {

// Lets the help window offer the ASCII chart (F2) and the ASCII scan of the
// current list (F3).
void InstallAsciiTools();

}  // namespace tabrook
