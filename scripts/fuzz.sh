#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs all of them side
# by side for a bounded time (TABROOK_FUZZ_SECONDS, 30 by default), starting
# from the committed corpus. Prints the executions of each target; an input
# that breaks a target is kept in build/fuzz/artifacts and fails the script:
# commit it under tests/fuzz/regressions/<target>/ once it is fixed, so that
# the unit tests replay it. Without clang++ the step is skipped.
#
#   scripts/fuzz.sh [CMAKE OPTION...]   e.g. -DTABROOK_WERROR=ON
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${TABROOK_FUZZ_SECONDS:-30}
dir=$root/build/fuzz

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed, fuzzing skipped"
  exit 0
fi
CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABROOK_TESTS=OFF "$@" \
  >/dev/null
cmake --build "$dir" --target tabrook_fuzzers -j"${TABROOK_JOBS:-$(nproc)}"

targets=$(cd "$root/tests/fuzz/corpus" && ls)
mkdir -p "$dir/artifacts" "$dir/logs"
for name in $targets; do
  mkdir -p "$dir/corpus/$name"
  # New inputs go to the first folder, a scratch copy; the committed corpus
  # and the inputs that once broke a target (run first, with the sanitizers
  # of this build) are read only.
  inputs=("$dir/corpus/$name" "$root/tests/fuzz/corpus/$name")
  [ -d "$root/tests/fuzz/regressions/$name" ] && inputs+=("$root/tests/fuzz/regressions/$name")
  "$dir/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$dir/artifacts/$name-" \
    "${inputs[@]}" >"$dir/logs/$name.log" 2>&1 &
done

failed=0
total=0
wait || true
for name in $targets; do
  log=$dir/logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if grep -qE '^(==[0-9]+==ERROR|SUMMARY: |.*property broken)' "$log" || [ -z "$runs" ]; then
    echo "fuzz: $name FAILED, see $log"
    grep -E 'property broken|ERROR|SUMMARY|Test unit written' "$log" | head -n 5
    failed=1
  else
    echo "fuzz: $name $runs executions, nothing found"
    total=$((total + runs))
  fi
done
echo "fuzz: $total executions in all"
exit $failed
