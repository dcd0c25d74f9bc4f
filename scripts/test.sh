#!/usr/bin/env bash
# Builds Tabrook twice (plain debug, and with ASan+UBSan) and runs every test
# in both builds: unit tests through the scripted console and end-to-end tests
# that drive the real binary inside tmux. The tests of runs on worker
# threads run once more under ThreadSanitizer, and the fuzzers a while. Last
# the release build, which must build without a warning, with its tests: the
# Debian package and the README's command lines. Every build treats warnings
# as errors, and the sources must be as clang-format writes them.
#
# Every step runs even when one before failed; the summary at the end names
# each test that failed or was skipped, and each flaky one: a test that
# fails is run a second time to tell a flaky test from a broken one, and a
# test that passed only on the second try counts as failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
# Parallel jobs of the builds and the tests: TABROOK_JOBS, or one a processor.
jobs=${TABROOK_JOBS:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failures=()

"$root/scripts/check_format.sh" || failures+=("clang-format")
"$root/scripts/check_floors.sh" || failures+=("includes against the floors")

# run_tests NAME DIR [CTEST OPTIONS...]: one ctest run, its output kept as
# logs/NAME.log for the summary.
run_tests() {
  local name=$1 dir=$2
  shift 2
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --repeat until-pass:2 "$@") 2>&1 |
    tee "$logs/$name.log" || true
}

build_and_test() {
  local name=$1 dir=$2
  shift 2
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DTABROOK_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  run_tests "$name" "$dir" -LE e2e
  run_tests "$name-e2e" "$dir" -L e2e
}

build_and_test debug "$root/build/debug"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build_and_test sanitize "$root/build/sanitize" -DTABROOK_SANITIZE=ON
# The runs whose records worker threads share, under ThreadSanitizer.
tsan=$root/build/thread-sanitize
cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DTABROOK_THREAD_SANITIZE=ON \
  -DTABROOK_WERROR=ON >/dev/null
cmake --build "$tsan" -j"$jobs" --target tabrook_tests
TSAN_OPTIONS=halt_on_error=1 run_tests thread-sanitize "$tsan" -R 'Parallel|WorkerThreads'
"$root/scripts/fuzz.sh" -DTABROOK_WERROR=ON || failures+=("fuzzing")

# The release build as a user makes it, from the start: the compiler's
# output must hold no warning (-Werror stops the build at a compiler's; the
# look at the output finds any other tool's).
release=$root/build/release
cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release -DTABROOK_TESTS=OFF \
  -DTABROOK_RELEASE_TESTS=ON -DTABROOK_WERROR=ON >/dev/null
cmake --build "$release" -j"$jobs" --clean-first >"$logs/release-build.out" 2>&1 || {
  cat "$logs/release-build.out"
  echo "the release build failed"
  exit 1
}
if grep -i "warning" "$logs/release-build.out"; then
  failures+=("release build: $(grep -ci "warning" "$logs/release-build.out") lines of warnings")
fi
run_tests release "$release"

# The summary over every ctest run: a test's last result counts, and a
# failure before its last pass makes it flaky. Results are told by build.
awk '
  FNR == 1 { run = FILENAME; sub(/.*\//, "", run); sub(/\.log$/, "", run); sub(/-e2e$/, "", run) }
  # "3/9 Test #12: NAME ......   Passed    0.21 sec"; names may hold blanks.
  match($0, /Test +#[0-9]+: /) {
    number = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", number)
    rest = substr($0, RSTART + RLENGTH)
    if (!match(rest, / +[0-9.]+ sec$/)) next
    rest = substr(rest, 1, RSTART - 1)
    if (match(rest, /\*\*\*/)) { status = substr(rest, RSTART + 3); name = substr(rest, 1, RSTART - 1) }
    else if (match(rest, / +Passed$/)) { status = "Passed"; name = substr(rest, 1, RSTART - 1) }
    else next
    sub(/ *\.*$/, "", name)
    key = run SUBSEP number
    if (!(key in last)) { order[++n] = key; names[key] = name }
    if (key in last && last[key] != "Passed") failed_once[key] = 1
    last[key] = status
  }
  END {
    for (i = 1; i <= n; i++) {
      key = order[i]; split(key, part, SUBSEP); label = names[key] " (" part[1] ")"
      if (last[key] == "Passed" && (key in failed_once)) { print "flaky, passed only when run again: " label; failed++ }
      else if (last[key] == "Passed") passed++
      else if (last[key] ~ /^Skipped/) { print "skipped: " label; skipped++ }
      else { print "failed (" last[key] "): " label; failed++ }
    }
    printf "%d %d %d\n", passed, failed, skipped > "/dev/stderr"
  }
' "$logs"/*.log 2>"$logs/counts"
read -r passed failed skipped <"$logs/counts"
for f in "${failures[@]}"; do echo "failed: $f"; done
failed=$((failed + ${#failures[@]}))
echo "tests: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
