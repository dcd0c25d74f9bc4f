#pragma once

namespace tabrook {

// The Switch choice, and the list selection at start-up: the picker over
// the lists of ListPath (directory change allowed), then the check of the
// picked list's structure and its header. Changes ListPath, ListName and
// ListExt, or leaves all three as they were when no list was accepted.
void SwitchList();

}  // namespace tabrook
