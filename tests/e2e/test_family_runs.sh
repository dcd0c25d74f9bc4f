#!/usr/bin/env bash
# Two tabrook-run processes at once on lists of one family (a.txt and a.csv
# share a.$$$, a.bku and a.bad), started together by xargs -P2 as a script
# would: each run either goes through or is refused with its message and
# status 1, and each list holds its own records, never the other's.
#
#   bash test_family_runs.sh path/to/tabrook
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_family_runs.sh path/to/tabrook}"
RUN="$(dirname "$E2E_BIN")/tabrook-run"
[ -x "$RUN" ] || e2e_fail "no tabrook-run beside $E2E_BIN"
cd "$E2E_TMP" || e2e_fail "no working directory"

# list NAME N: a list of about 20 MB whose records name the list.
list() { yes "$1,(206) 555-1212,\"Paris, FR\",12 Main St." | head -n "$2" | sed 's/$/\r/'; }
list TXT 400000 >txt.orig
list CSV 400000 >csv.orig
export RUN
refused=0
for try in 1 2 3 4 5; do
  e2e_log "try $try"
  rm -f a.*
  cp txt.orig a.txt
  cp csv.orig a.csv
  printf '%s\n' a.txt a.csv |
    xargs -P2 -I{} sh -c '"$RUN" verify --backup {} 2>{}.err; echo "$?" >{}.status'
  for name in a.txt a.csv; do
    status="$(cat "$name.status")"
    orig=txt.orig
    [ "$name" = a.csv ] && orig=csv.orig
    cmp -s "$name" "$orig" || e2e_fail "try $try: $name does not hold its own records"
    case "$status" in
      0) ;;
      1) grep -qE "Another run works on (.*/)?a\.\*" "$name.err" || e2e_fail "try $try: $name: $(cat "$name.err")"
         refused=$((refused + 1)) ;;
      *) e2e_fail "try $try: $name: status $status: $(cat "$name.err")" ;;
    esac
  done
  [ ! -e 'a.$$$' ] || e2e_fail "try $try: the work file stayed"
done
e2e_log "refused: $refused of 10 runs"
e2e_log "PASS"
