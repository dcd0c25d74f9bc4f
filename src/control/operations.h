#pragma once
// The six operations of the main menu, in the order of its choices. The
// main menu reaches them only through this table.

#include <array>
#include <functional>

namespace tabrook {

using Operation = std::function<void()>;
// Choices 1-6: Switch, Translate, Verify, Filter, Combine, Divide.
using MainOperations = std::array<Operation, 6>;

// The operations the program runs.
const MainOperations& BuiltInOperations();

}  // namespace tabrook
