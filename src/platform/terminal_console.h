#pragma once
// The real terminal: ncursesw presents video memory, raw keyboard input is
// decoded into key strings. Creating it takes over the terminal; destroying
// it (or any exit, signal or crash) gives the terminal back as it was.

#include <memory>

#include "platform/console.h"

namespace tabrook {

std::unique_ptr<Console> OpenTerminalConsole();

}  // namespace tabrook
