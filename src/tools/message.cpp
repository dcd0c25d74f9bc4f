#include "tools/message.h"

namespace tabrook {

// Replaced by the message box.
void ShowMessage(const std::string&) {}

}  // namespace tabrook
