#!/usr/bin/env bash
# Lists that are links or have tight permission bits: a symbolic link (it
# stays a link, its target gets the new content, the backup stands beside
# the link), a hard link (the other name keeps the old content), and the
# modes 0600 and 0640 (kept by the new list and by its backup). Every
# operation, with and without backup.
source "$(dirname "$0")/lib.sh" "${1:?usage: test_links_and_modes.sh path/to/tabrook_run_operation}"

# rf_same FILE REF: same bytes.
rf_same() { cmp -s "$1" "$2"; }

runs=0
for op in $RF_OPS; do
  for save in "" save; do
    after="$(rf_expected "$op" "$save")"
    before="$RF_TMP/before-$op"
    [ -d "$before" ] || rf_prepare "$op" "$before"
    what="$op ${save:-no backup}"

    # A symbolic link to a list in another directory.
    dir="$RF_TMP/link"
    rm -rf "$dir" "$RF_TMP/real"
    rf_prepare "$op" "$dir"
    mkdir "$RF_TMP/real"
    mv "$dir/names.txt" "$RF_TMP/real/data.txt"
    ln -s ../real/data.txt "$dir/names.txt"
    "$RF_RUNNER" run "$op" "$dir" $save >"$RF_TMP/out" 2>&1
    grep -q '^message: ' "$RF_TMP/out" && rf_fail "symbolic link, $what: $(cat "$RF_TMP/out")"
    [ -L "$dir/names.txt" ] || rf_fail "symbolic link, $what: the link was replaced"
    rf_same "$RF_TMP/real/data.txt" "$after/names.txt" || rf_fail "symbolic link, $what: target"
    rf_same "$dir/names.bku" "$after/names.bku" || rf_fail "symbolic link, $what: backup"
    [ -z "$(ls -A "$RF_TMP/real" | grep -v '^data\.txt$')" ] ||
      rf_fail "symbolic link, $what: left $(ls -A "$RF_TMP/real")"
    runs=$((runs + 1))

    # A hard link: the list's other name.
    dir="$RF_TMP/hard"
    rm -rf "$dir"
    rf_prepare "$op" "$dir"
    ln "$dir/names.txt" "$dir/other.txt"
    "$RF_RUNNER" run "$op" "$dir" $save >"$RF_TMP/out" 2>&1
    grep -q '^message: ' "$RF_TMP/out" && rf_fail "hard link, $what: $(cat "$RF_TMP/out")"
    rf_same "$dir/names.txt" "$after/names.txt" || rf_fail "hard link, $what: list"
    rf_same "$dir/other.txt" "$before/names.txt" || rf_fail "hard link, $what: the other name"
    rm "$dir/other.txt"
    [ -z "$(rf_differences "$dir" "$after")$(rf_extras "$dir" "$after")" ] ||
      rf_fail "hard link, $what: $(rf_differences "$dir" "$after")"
    runs=$((runs + 1))

    # Tight permission bits.
    for mode in 600 640; do
      dir="$RF_TMP/mode"
      rm -rf "$dir"
      rf_prepare "$op" "$dir"
      chmod "$mode" "$dir/names.txt"
      "$RF_RUNNER" run "$op" "$dir" $save >"$RF_TMP/out" 2>&1
      grep -q '^message: ' "$RF_TMP/out" && rf_fail "mode $mode, $what: $(cat "$RF_TMP/out")"
      rf_same "$dir/names.txt" "$after/names.txt" || rf_fail "mode $mode, $what: list"
      [ "$(stat -c %a "$dir/names.txt")" = "$mode" ] || rf_fail "mode $mode, $what: list mode"
      if [ -n "$save" ] && [ "$op" != AutoSize ]; then
        [ "$(stat -c %a "$dir/names.bku")" = "$mode" ] || rf_fail "mode $mode, $what: backup mode"
      fi
      runs=$((runs + 1))
    done
  done
done
echo "links and modes: $runs runs, all correct"
echo PASS
