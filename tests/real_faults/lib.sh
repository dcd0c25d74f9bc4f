# Helpers of the real-fault tests. Source it with the runner's path:
#
#   source "$(dirname "$0")/lib.sh" "$1"
#
# RF_RUNNER runs one operation (see run_operation.cpp); RF_TMP is a private
# directory, readable by every user, removed at the end; RF_OPS names every
# operation. A directory of a run is "as before" or "as after" (a run without
# fault) when `diff -r` finds nothing but files the run left over, and those
# only when the user was told of an error.

set -u
RF_RUNNER="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
[ -x "$RF_RUNNER" ] || { echo "FAIL: no runner at $1" >&2; exit 1; }
RF_TMP="$(mktemp -d "${TMPDIR:-/tmp}/tabrook-faults.XXXXXX")"
chmod 755 "$RF_TMP"
trap 'chmod -R u+rwX "$RF_TMP" 2>/dev/null; rm -rf "$RF_TMP"' EXIT
RF_OPS="$("$RF_RUNNER" list)"
RF_RUNS=0

rf_fail() { echo "FAIL: $*" >&2; exit 1; }
rf_skip() { echo "SKIPPED: $*"; exit 77; }

# rf_prepare OP DIR: the operation's list and files, and an older backup.
rf_prepare() {
  mkdir -p "$2"
  "$RF_RUNNER" prepare "$1" "$2" || rf_fail "prepare $1"
  printf 'older backup\r\n' >"$2/names.bku"
}

# rf_expected OP SAVE: the directory after a run without fault (made once).
rf_expected() {
  local dir="$RF_TMP/expected/$1${2:+-$2}"
  if [ ! -d "$dir" ]; then
    rf_prepare "$1" "$dir"
    "$RF_RUNNER" run "$1" "$dir" $2 >"$dir.out" || rf_fail "clean run of $1"
    grep -q '^message: ' "$dir.out" && rf_fail "clean run of $1: $(cat "$dir.out")"
  fi
  echo "$dir"
}

# rf_differences DIR REF: what differs, without the files only DIR holds.
rf_differences() {
  diff -r -q "$1" "$2" 2>&1 | grep -v -F "Only in $1"
}
# rf_extras DIR REF: the files only DIR holds.
rf_extras() {
  diff -r -q "$1" "$2" 2>&1 | grep -F "Only in $1" | sed 's/^Only in [^:]*: //'
}

# rf_check WHAT DIR BEFORE AFTER OUT: the run left DIR as before (told) or
# as after; prints "finished" or "unchanged".
rf_check() {
  local what=$1 dir=$2 before=$3 after=$4 out=$5 told=0
  RF_RUNS=$((RF_RUNS + 1))
  grep -q '^message: ' "$out" && told=1
  if [ -z "$(rf_differences "$dir" "$after")" ]; then
    [ -z "$(rf_extras "$dir" "$after")" ] || [ $told = 1 ] ||
      rf_fail "$what: left $(rf_extras "$dir" "$after") untold"
    echo finished
  elif [ -z "$(rf_differences "$dir" "$before")" ]; then
    [ $told = 1 ] || rf_fail "$what: nothing changed and nothing was told: $(cat "$out")"
    [ -z "$(rf_extras "$dir" "$before")" ] || [ $told = 1 ] || rf_fail "$what: left files"
    echo unchanged
  else
    rf_fail "$what: neither as before nor as after: $(rf_differences "$dir" "$before" | head -3)"
  fi
}
