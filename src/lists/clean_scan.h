#pragma once
// The scan of the list's bytes that tells how far the records are plain
// runs up to their line end, and how many of them end there. It runs over
// every byte a run reads, on the run's own thread, so it is one pass: the
// wide form (AVX2) where the processor has it, a plain one elsewhere.

#include <cstddef>
#include <cstdint>

namespace tabrook {

struct CleanRun {
  size_t end = 0;    // the first byte not known clean
  int64_t ends = 0;  // the record end bytes in [from, end)
};

// From `from` (> 0: data[from - 1] is read) towards `limit`: the bytes up
// to the first Ctrl-Z or, in a CR-LF list, the first LF that follows no CR
// are clean; `ends` counts the CRs (CR-LF list) or LFs (LF list) in them.
CleanRun ScanClean(const char* data, size_t from, size_t limit, bool crlf);

// The same by the plain form whatever the processor, for tests.
CleanRun ScanCleanPlain(const char* data, size_t from, size_t limit, bool crlf);

}  // namespace tabrook
