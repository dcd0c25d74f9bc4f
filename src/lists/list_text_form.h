#pragma once
// Decides in which form the current list's text is shown and typed
// (screen/text_form.h): once when the list is chosen and again after a run
// has rewritten it, from the list's first 64 KiB, never record by record.

#include <string>

#include "screen/text_form.h"

namespace tabrook {

inline constexpr size_t kTextFormProbeBytes = 64 * 1024;

// UTF-8 when the locale is UTF-8 and the file's first 64 KiB (the whole
// file if shorter) are valid UTF-8 holding a byte above 127; a character
// cut by the end of the 64 KiB counts as valid. Bytes otherwise, also for a
// file that cannot be read.
TextForm ProbeTextForm(const std::string& name);

// Sets the current list's form from ProbeTextForm of the list.
void DecideListTextForm();

}  // namespace tabrook
