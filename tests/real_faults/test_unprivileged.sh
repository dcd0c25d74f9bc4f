#!/usr/bin/env bash
# Missing rights, as an unprivileged user (setpriv to nobody): a directory
# the user cannot write, a list the user cannot read, a list owned by
# another user in a directory with the sticky bit, and a read-only list in
# the user's own directory. Every operation, with and without backup, either
# completes correctly (keeping the list's permission bits) or leaves
# everything as it was and says why.
source "$(dirname "$0")/lib.sh" "${1:?usage: test_unprivileged.sh path/to/tabrook_run_operation}"

[ "$(id -u)" = 0 ] || rf_skip "switching to another user needs root"
command -v setpriv >/dev/null || rf_skip "no setpriv"
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
as_nobody true 2>/dev/null || rf_skip "setpriv to nobody is not allowed"
as_nobody test -x "$RF_RUNNER" || rf_skip "the runner is out of reach of nobody"

# case DIR: sets up the rights of the prepared directory.
read_only_dir() { chown -R nobody "$1"; chown root "$1"; chmod 755 "$1"; }
unreadable_list() { chown -R nobody "$1"; chown root "$1/names.txt"; chmod 600 "$1/names.txt"; }
sticky_foreign_list() { chown -R nobody "$1"; chown root "$1" "$1/names.txt"; chmod 1777 "$1"; }
read_only_list() { chown -R nobody "$1"; chmod 444 "$1/names.txt"; }

finished=0
refused=0
for case in read_only_dir unreadable_list sticky_foreign_list read_only_list; do
  for op in $RF_OPS; do
    for save in "" save; do
      after="$(rf_expected "$op" "$save")"
      before="$RF_TMP/before-$op"
      [ -d "$before" ] || rf_prepare "$op" "$before"
      dir="$RF_TMP/run"
      rm -rf "$dir"
      rf_prepare "$op" "$dir"
      $case "$dir"
      mode="$(stat -c %a "$dir/names.txt")"
      as_nobody "$RF_RUNNER" run "$op" "$dir" $save >"$RF_TMP/out" 2>&1
      result="$(rf_check "$case, $op ${save:-no backup}" "$dir" "$before" "$after" "$RF_TMP/out")" ||
        { echo "$result"; exit 1; }
      if [ "$result" = finished ]; then
        finished=$((finished + 1))
        [ "$(stat -c %a "$dir/names.txt")" = "$mode" ] || [ "$op" = AutoSize ] ||
          rf_fail "$case, $op: mode $mode became $(stat -c %a "$dir/names.txt")"
      else
        refused=$((refused + 1))
        grep -q "Permission denied\|Operation not permitted" "$RF_TMP/out" ||
          rf_fail "$case, $op: $(cat "$RF_TMP/out")"
      fi
    done
  done
  echo "$case: done"
done
echo "missing rights: $((finished + refused)) runs, $finished finished, $refused refused with a message"
echo PASS
