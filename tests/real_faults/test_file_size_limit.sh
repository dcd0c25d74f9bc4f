#!/usr/bin/env bash
# A file size limit (ulimit -f, with SIGXFSZ ignored so that writes fail with
# "file too large" instead of killing the program): every operation, with
# and without backup, under a limit below the list's size, one just above it
# and none. Each run completes correctly or leaves everything as it was and
# says why.
source "$(dirname "$0")/lib.sh" "${1:?usage: test_file_size_limit.sh path/to/tabrook_run_operation}"

finished=0
refused=0
for op in $RF_OPS; do
  for save in "" save; do
    after="$(rf_expected "$op" "$save")"
    before="$RF_TMP/before-$op"
    [ -d "$before" ] || rf_prepare "$op" "$before"
    list_kb=$(( $(stat -c %s "$before/names.txt") / 1024 ))
    for limit in $((list_kb / 2)) $((list_kb + 64)) unlimited; do
      dir="$RF_TMP/run"
      rm -rf "$dir"
      rf_prepare "$op" "$dir"
      (ulimit -f "$limit" && trap '' XFSZ && exec "$RF_RUNNER" run "$op" "$dir" $save) \
        >"$RF_TMP/out" 2>&1
      result="$(rf_check "$op ${save:-no backup}, limit $limit KB" "$dir" "$before" "$after" \
        "$RF_TMP/out")" || { echo "$result"; exit 1; }
      case $result in
        finished) finished=$((finished + 1)) ;;
        *) refused=$((refused + 1))
           grep -q "File too large" "$RF_TMP/out" || rf_fail "$op: $(cat "$RF_TMP/out")" ;;
      esac
    done
    [ "$result" = finished ] || rf_fail "$op ${save:-no backup}: no run without limit went through"
  done
done
echo "file size limit: $((finished + refused)) runs, $finished finished, $refused refused with a message"
[ $refused -gt 0 ] || rf_fail "no run met the limit"
echo PASS
