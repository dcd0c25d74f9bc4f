#!/usr/bin/env bash
# tabrook-run, the real binary beside tabrook: --help and --version, the exit
# statuses with their one line on standard error, a run and a dry run on a
# list, settings files found in the current directory or named by a path,
# SIGTERM and Ctrl-C during a run over a large list leaving it intact, the
# progress bar on a terminal, and the manual pages.
#
#   bash test_batch.sh path/to/tabrook
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_batch.sh path/to/tabrook}"
RUN="$(dirname "$E2E_BIN")/tabrook-run"
[ -x "$RUN" ] || e2e_fail "no tabrook-run beside $E2E_BIN"
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$E2E_TMP" || e2e_fail "no working directory"

# run ARG ...: tabrook-run with stdout and stderr kept apart; sets STATUS.
run() {
  "$RUN" "$@" >out.txt 2>err.txt
  STATUS=$?
}

# expect_failure STATUS TEXT ARG ...: the status, nothing on standard output,
# exactly one line on standard error, naming the program and holding TEXT.
expect_failure() {
  local want="$1" text="$2"
  shift 2
  run "$@"
  [ "$STATUS" = "$want" ] || e2e_fail "tabrook-run $*: status $STATUS, expected $want: $(cat err.txt)"
  [ ! -s out.txt ] || e2e_fail "tabrook-run $*: wrote to standard output"
  [ "$(wc -l <err.txt)" = 1 ] || e2e_fail "tabrook-run $*: not one line: $(cat err.txt)"
  grep -q '^tabrook-run: ' err.txt || e2e_fail "tabrook-run $*: the line does not name the program"
  grep -qF -- "$text" err.txt || e2e_fail "tabrook-run $*: no '$text' in: $(cat err.txt)"
}

# snapshot: every file of the directory with its checksum.
snapshot() { find . -maxdepth 1 -type f ! -name out.txt ! -name err.txt -print0 | sort -z | xargs -0 md5sum; }

e2e_log "help and version"
run --help
[ "$STATUS" = 0 ] || e2e_fail "--help: status $STATUS"
[ ! -s err.txt ] || e2e_fail "--help wrote to standard error"
for op in "verify LIST" "header create LIST" "header delete LIST" "header cut BYTES LIST" \
  "to-fixed (--format" "to-delimited --format" "literal --pairs" "replace --pairs NAME.TRR" \
  "replace --pairs NAME.TRF --field N" "filter --settings NAME.FLR" \
  "filter --settings NAME.FLF --field N" "phone --settings" "combine --constant" \
  "divide --settings"; do
  grep -qF -- "$op" out.txt || e2e_fail "--help does not list '$op'"
done
[ "$(grep -c 'Example: tabrook-run ' out.txt)" = 12 ] || e2e_fail "--help: not an example for each operation"
run --version
[ "$STATUS" = 0 ] && grep -qE '^tabrook-run [0-9]+\.[0-9]+$' out.txt || e2e_fail "--version: $(cat out.txt)"

e2e_log "usage errors"
expect_failure 2 "no operation given"
expect_failure 2 "unknown operation \"sort\"" sort names.txt
expect_failure 2 "unknown option --bogus" verify --bogus names.txt
expect_failure 2 "to-fixed needs --format NAME.FMT or --autosize" to-fixed names.txt
grep -qF "(see tabrook-run --help)" err.txt || e2e_fail "a usage error does not point to --help"

e2e_log "a list that is not there, settings files that cannot be used"
expect_failure 1 "Cannot open missing.txt: No such file or directory" header create missing.txt
printf 'Name,Phone,Zip\r\nAnn Lee,(206) 555-1212,98101\r\n"Bo, Jr",206.555.1313,98102\r\nonly one\r\n' >names.txt
cp names.txt names.orig
expect_failure 2 "settings file WEEKLY not found (looked for $E2E_TMP/WEEKLY.FMT)" \
  to-fixed --format WEEKLY names.txt
printf '"no layout here"\r\n' >BROKEN.FMT
expect_failure 2 "$E2E_TMP/BROKEN.FMT line 1: no \"/\" and ruler of fields in order" to-fixed --format BROKEN.FMT names.txt
expect_failure 2 "--mobile 7 is beyond the 3 fields of the first record of names.txt" \
  combine --constant 1 --mobile 7 names.txt
cmp -s names.txt names.orig || e2e_fail "a failed command changed the list"
[ ! -e names.bku ] && [ ! -e 'names.$$$' ] || e2e_fail "a failed command left files"

e2e_log "a run, and its dry run first"
before="$(snapshot)"
run verify names.txt --backup --dry-run
[ "$STATUS" = 0 ] || e2e_fail "dry run: status $STATUS: $(cat err.txt)"
[ "$(snapshot)" = "$before" ] || e2e_fail "the dry run changed a file"
grep -qF "verify names.txt: dry run, nothing written: Records Input 4, Records Output 3, Invalid Records 1" err.txt ||
  e2e_fail "dry run summary: $(cat err.txt)"
run verify names.txt --backup
[ "$STATUS" = 0 ] || e2e_fail "verify: status $STATUS: $(cat err.txt)"
grep -qF "verify names.txt: done: Records Input 4, Records Output 3, Invalid Records 1" err.txt ||
  e2e_fail "verify summary: $(cat err.txt)"
[ "$(wc -l <err.txt)" = 1 ] || e2e_fail "a run on a plain stream wrote more than its summary: $(cat err.txt)"
cmp -s names.bku names.orig || e2e_fail "the backup is not the list as it was"
[ "$(cat names.bad)" = "$(printf '11,only one\r')" ] || e2e_fail "names.bad: $(od -c names.bad)"
[ "$(wc -l <names.txt)" = 3 ] || e2e_fail "the verified list"

e2e_log "settings files from the current directory and by a path"
mkdir -p sets sub
printf '"Lee"\r\n"LEE"\r\n' >sets/Pairs.trr
run replace --pairs "$E2E_TMP/sets/Pairs.trr" names.txt --quiet
[ "$STATUS" = 0 ] && [ ! -s err.txt ] || e2e_fail "replace by a path: $STATUS $(cat err.txt)"
grep -q "Ann LEE" names.txt || e2e_fail "the pairs named by a path were not used"
printf '"LEE"\r\n"Lea"\r\n' >sub/PAIRS.TRR
(cd sub && "$RUN" replace --pairs PAIRS ../names.txt --quiet) || e2e_fail "replace from sub"
grep -q "Ann Lea" names.txt || e2e_fail "the pairs of the current directory were not used"

e2e_log "SIGTERM during a run over a large list"
awk 'BEGIN { for (i = 0; i < 3000000; i++)
  printf "Ann Lee %d,(206) 555-%04d,%d,Seattle\r\n", i, i % 10000, 98000 + i % 1000 }' >big.txt
sum="$(md5sum <big.txt)"
printf '"(\301) \320-\323"\r\n"Hard Format"\r\n' >US.FLP
"$RUN" phone --settings US --field 2 big.txt 2>term.txt &
pid=$!
deadline=$((SECONDS + 20))
until [ -e 'big.$$$' ]; do # the run has begun: its work file is there
  kill -0 "$pid" 2>/dev/null || e2e_fail "the run ended before it could be stopped: $(cat term.txt)"
  [ $SECONDS -lt $deadline ] || e2e_fail "the run did not start"
  sleep 0.01
done
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" = 143 ] || e2e_fail "SIGTERM: status $status: $(cat term.txt)"
grep -qF "phone big.txt: interrupted; big.txt is as it was" term.txt || e2e_fail "SIGTERM: $(cat term.txt)"
[ "$(md5sum <big.txt)" = "$sum" ] || e2e_fail "SIGTERM changed the list"
[ ! -e 'big.$$$' ] && [ ! -e big.bku ] || e2e_fail "SIGTERM left files: $(ls)"

e2e_log "Ctrl-C on a terminal, after the progress bar showed"
e2e_start_shell 100 10
e2e_command "cd $(printf '%q' "$E2E_TMP") && $(printf '%q' "$RUN") phone --settings US --field 2 big.txt; echo \"[done:\$?]\""
e2e_wait_for_regex 'big\.txt \[#*\.*\] +[0-9]+%  Records Read [0-9]+, Records Changed [0-9]+' 20 ||
  e2e_fail "no progress bar"
e2e_keys C-c
e2e_wait_for "[done:130]" 20 || e2e_fail "Ctrl-C did not end the run with 130"
e2e_wait_for "phone big.txt: interrupted; big.txt is as it was" || e2e_fail "no line after Ctrl-C"
[ "$(md5sum <big.txt)" = "$sum" ] || e2e_fail "Ctrl-C changed the list"
[ ! -e 'big.$$$' ] || e2e_fail "Ctrl-C left the work file"

e2e_log "the manual pages"
for page in "$root/man/tabrook.1" "$root/man/tabrook-run.1"; do
  warnings="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
  [ -z "$warnings" ] || e2e_fail "$(basename "$page"): $warnings"
done
MANWIDTH=80 man -l "$root/man/tabrook-run.1" 2>/dev/null | tr -s ' ' | grep -q "tabrook-run - run one tabrook" ||
  e2e_fail "man does not show tabrook-run.1"

e2e_log "PASS"
