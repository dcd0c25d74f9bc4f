#!/usr/bin/env bash
# A full disk: every operation, with and without backup, on a list in a small
# file system of its own (tmpfs in a private mount namespace) that holds the
# list but not its new copy, one that runs out halfway, and one with room.
# Each run completes correctly or leaves everything as it was and says why.
source "$(dirname "$0")/lib.sh" "${1:?usage: test_full_disk.sh path/to/tabrook_run_operation}"
script="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"

# Inside the namespace: INSIDE OP SAVE KB BEFORE AFTER OUT
if [ "${2:-}" = --inside ]; then
  shift 2
  op=$1 save=$2 kb=$3 before=$4 after=$5 out=$6
  disk="$RF_TMP/disk"
  mkdir -p "$disk"
  mount -t tmpfs -o "size=${kb}k" tmpfs "$disk" || exit 77
  trap 'umount "$disk"; rm -rf "$RF_TMP"' EXIT
  rf_prepare "$op" "$disk/list"
  "$RF_RUNNER" run "$op" "$disk/list" $save >"$out" 2>&1
  rf_check "$op ${save:-no backup}, ${kb} KB" "$disk/list" "$before" "$after" "$out"
  exit
fi

[ "$(id -u)" = 0 ] || rf_skip "mounting a small file system needs root"
command -v unshare >/dev/null || rf_skip "no unshare"
unshare -m true 2>/dev/null || rf_skip "no private mount namespace allowed"

declare -A outcomes
for op in $RF_OPS; do
  for save in "" save; do
    after="$(rf_expected "$op" "$save")"
    before="$RF_TMP/before-$op"
    [ -d "$before" ] || rf_prepare "$op" "$before"
    list_kb=$(( $(du -sk --apparent-size "$before" | cut -f1) + 4 ))
    for kb in $((list_kb + 8)) $((list_kb * 3 / 2)) $((list_kb * 4 + 256)); do
      result="$(unshare -m bash "$script" "$RF_RUNNER" --inside "$op" "$save" "$kb" \
        "$before" "$after" "$RF_TMP/out")"
      code=$?
      [ $code = 77 ] && rf_skip "no tmpfs mount allowed"
      [ $code = 0 ] || { echo "$result"; exit 1; }
      outcomes[$result]=$(( ${outcomes[$result]:-0} + 1 ))
      RF_RUNS=$((RF_RUNS + 1))
    done
    # With room enough the run goes through.
    [ "$result" = finished ] || rf_fail "$op ${save:-no backup}: no run with room went through"
  done
done
echo "full disk: $RF_RUNS runs, ${outcomes[finished]:-0} finished, ${outcomes[unchanged]:-0} refused with a message"
[ "${outcomes[unchanged]:-0}" -gt 0 ] || rf_fail "no run met a full disk"
echo PASS
