#!/usr/bin/env bash
# A list over 4 GiB processed completely, with correct counters: builds the
# benchmark programs (release) and runs tabrook_bench_huge in a scratch
# directory. Needs about twice the list's size on disk.
#
#   bench/huge_list.sh [--gib N] [--scratch DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gib=4.5
scratch=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --gib) gib=$2; shift 2 ;;
    --scratch) scratch=$2; shift 2 ;;
    *) echo "usage: $0 [--gib N] [--scratch DIR]" >&2; exit 2 ;;
  esac
done
build=${TABROOK_BENCH_BUILD:-$root/build/bench-huge}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTABROOK_BENCH=ON -DTABROOK_TESTS=OFF \
  >/dev/null
cmake --build "$build" --target tabrook_bench_huge -j"$(nproc)" >/dev/null
if [ -z "$scratch" ]; then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/tabrook-huge.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
fi
"$build/tabrook_bench_huge" "$scratch" "$gib"
