#!/usr/bin/env bash
# Fails, naming each one, when a .cpp or .h file under src, tests, bench or
# tools-build is not as clang-format (with the repo's .clang-format) would
# write it. `clang-format -i FILE...` formats them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is not installed (scripts/deps.sh test installs it)" >&2
  exit 1
fi
mapfile -d '' files < <(find src tests bench tools-build -type f \( -name '*.cpp' -o -name '*.h' \) \
  -print0 | sort -z)
# One warning a place that differs, each starting "FILE:LINE:COLUMN: warning:".
report=$(clang-format --style=file --dry-run "${files[@]}" 2>&1) || {
  echo "$report" >&2
  echo "format: clang-format failed" >&2
  exit 1
}
mapfile -t differ < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: .*\[-Wclang-format-violations\]$/\1/p' \
  <<<"$report" | sort -u)
if [ ${#differ[@]} -gt 0 ]; then
  printf 'format: not as clang-format writes it: %s\n' "${differ[@]}"
  echo "format: ${#differ[@]} of ${#files[@]} files differ ($(clang-format --version))"
  exit 1
fi
echo "format: all ${#files[@]} files as clang-format writes them"
