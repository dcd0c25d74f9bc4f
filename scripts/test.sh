#!/usr/bin/env bash
# Builds Tabrook twice (plain debug, and with ASan+UBSan) and runs every test
# in both builds: unit tests through the scripted console and end-to-end tests
# that drive the real binary inside tmux. The tests of runs on worker
# threads run once more under ThreadSanitizer, and the fuzzers a while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

build_and_test() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  # The tmux tests wait on a real terminal; under the full parallel load a
  # slow screen can miss a deadline, so each gets one more try.
  (cd "$dir" && ctest --output-on-failure -j"$jobs" -LE e2e &&
    ctest --output-on-failure -j"$jobs" -L e2e --repeat until-pass:2) | tee -a "$log"
}

build_and_test "$root/build/debug"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build_and_test "$root/build/sanitize" -DTABROOK_SANITIZE=ON
# The runs whose records worker threads share, under ThreadSanitizer.
tsan=$root/build/thread-sanitize
cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DTABROOK_THREAD_SANITIZE=ON >/dev/null
cmake --build "$tsan" -j"$jobs" --target tabrook_tests
(cd "$tsan" && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j"$jobs" \
  -R 'Parallel|WorkerThreads') | tee -a "$log"
"$root/scripts/fuzz.sh"

# Every ctest run above passed (set -e and pipefail stop at the first that
# does not): one line with the total.
total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" |
  awk '{ n += $1 } END { print n + 0 }')
echo "tests: ${total:-0} passed, 0 failed"
