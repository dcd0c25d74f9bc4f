#!/usr/bin/env bash
# Builds Tabrook (release) and starts it.
#
#   scripts/run.sh [DIRECTORY] [OPTIONS...]
#
# With a directory the program starts there, on the lists it holds. Without
# one it starts on a scratch copy of the sample lists in samples/, so that
# trying it touches nothing of yours. TABROOK_BIN names a binary to use
# instead of building one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ -n "${TABROOK_BIN:-}" ]; then
  bin=$TABROOK_BIN
else
  "$root/scripts/deps.sh" build
  cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTABROOK_TESTS=OFF >/dev/null
  cmake --build "$root/build/release" -j"$(nproc)" >/dev/null
  bin=$root/build/release/tabrook
fi

if [ $# -gt 0 ] && [ -d "$1" ]; then
  cd "$1"
  shift
  exec "$bin" "$@"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tabrook-samples.XXXXXX")
cp "$root"/samples/* "$scratch"/
echo "Starting Tabrook on a scratch copy of the sample lists"
echo "in $scratch; your own files are not touched."
cd "$scratch"
status=0
"$bin" "$@" || status=$?
echo "The scratch copy stays in $scratch"
echo "with what you did to it; remove it with: rm -r $scratch"
exit $status
