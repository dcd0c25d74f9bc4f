#pragma once

namespace tabrook {

// The VERIFY menu: the verification run, a look at the bad-records file,
// the list and its backup, and printing the bad-records file. Returns when
// the user leaves it (or a run was refused or cancelled).
void VerifyMenu();

}  // namespace tabrook
