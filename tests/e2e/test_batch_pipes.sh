#!/usr/bin/env bash
# tabrook-run in pipelines and over many lists: the list - from standard
# input to standard output (verify's bad records to --bad FILE) giving what
# the run on a file gives, several lists in one call with the worst status,
# --jobs keeping the lists of one family apart and passing SIGTERM on,
# --summary json on the stream that does not carry the list (with the list's
# line ends and text form), the README's
# GNU parallel example against the whole-list run, and the bash completion.
#
#   bash test_batch_pipes.sh path/to/tabrook
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_batch_pipes.sh path/to/tabrook}"
RUN="$(dirname "$E2E_BIN")/tabrook-run"
[ -x "$RUN" ] || e2e_fail "no tabrook-run beside $E2E_BIN"
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$E2E_TMP" || e2e_fail "no working directory"

# A list of n records of 6 fields after its header, some of them with a
# field too many (verify moves those), quotes, commas and blanks.
make_list() {
  awk -v n="$1" 'BEGIN {
    print "Name,Street,City,State,Zip,Phone\r"
    for (i = 1; i <= n; i++) {
      extra = i % 97 == 0 ? ",extra" : ""
      printf "\"Lee, Ann %d\", %d Main St. ,Port-land,OR,%05d,(503) 555-%04d%s\r\n", i, i, i % 99999, i % 10000, extra
    }
  }'
}
printf '"Commas & Quotes"\r\n"Both"\r\n"Strip Periods"\r\n"Strip Hyphens"\r\n"*DISABLED*"\r\n' >CLEAN.FLR
make_list 2000 >list.txt

e2e_log "the list - gives on standard output what the run gives on a file"
for args in "filter --settings CLEAN.FLR" "to-fixed --autosize" "header create" \
  "replace --pairs ST.TRR" "combine --constant 1 --mobile 2"; do
  printf '" St."\r\n" Street"\r\n' >ST.TRR
  cp list.txt file.txt
  $RUN $args file.txt 2>/dev/null || e2e_fail "$args on a file"
  $RUN $args - <list.txt >piped.txt 2>err.txt || e2e_fail "$args on -: $(cat err.txt)"
  cmp -s file.txt piped.txt || e2e_fail "$args: - gave another result than the file"
  grep -qF "tabrook-run: ${args%% --*} -: done:" err.txt || e2e_fail "$args: summary $(cat err.txt)"
done
# More than the part taken before the run (1 MiB): the run reads on from
# the pipe, whose size nobody knows.
make_list 40000 >long.txt
for args in "filter --settings CLEAN.FLR" "combine --constant 1 --mobile 2"; do
  cp long.txt file.txt
  $RUN $args file.txt 2>file-err.txt || e2e_fail "$args on a long file"
  cat long.txt | $RUN $args - >piped.txt 2>err.txt || e2e_fail "$args on a long -: $(cat err.txt)"
  cmp -s file.txt piped.txt || e2e_fail "$args: a long - gave another result than the file"
  [ "$(sed 's/^.*: done: //' err.txt)" = "$(sed 's/^.*: done: //' file-err.txt)" ] ||
    e2e_fail "$args: a long - counted otherwise: $(cat err.txt) / $(cat file-err.txt)"
done
rm -f file.txt file.bad
cp list.txt file.txt
$RUN verify file.txt 2>/dev/null
printf 'an earlier bad record\r\n' >piped.bad
$RUN verify - --bad piped.bad <list.txt >piped.txt 2>/dev/null || e2e_fail "verify -"
cmp -s file.txt piped.txt || e2e_fail "verify -: another list than on a file"
cmp -s <(printf 'an earlier bad record\r\n'; cat file.bad) piped.bad || e2e_fail "verify -: --bad not added to"
$RUN verify - --bad piped.bad --erase-bad <list.txt >/dev/null 2>&1
cmp -s file.bad piped.bad || e2e_fail "verify - --erase-bad: the bad records"
$RUN filter --settings CLEAN.FLR - --dry-run <list.txt >piped.txt 2>err.txt || e2e_fail "dry run on -"
[ ! -s piped.txt ] || e2e_fail "a dry run on - wrote to standard output"
"$RUN" verify - <list.txt >piped.txt 2>err.txt
[ $? = 2 ] && grep -qF "verify - needs --bad FILE" err.txt || e2e_fail "verify - without --bad: $(cat err.txt)"
[ ! -s piped.txt ] || e2e_fail "a refused - wrote to standard output"

e2e_log "the list - with a closed stream, or a reader that goes away"
printf 'an earlier bad record\r\n' >kept.bad
cp kept.bad piped.bad
"$RUN" verify - --bad piped.bad <list.txt >&- 2>err.txt
[ $? = 2 ] && grep -qF "verify -: the list - needs standard output, which is closed" err.txt ||
  e2e_fail "- with standard output closed: $(cat err.txt)"
"$RUN" verify - --bad piped.bad <&- >piped.txt 2>err.txt
[ $? = 2 ] && grep -qF "needs standard input, which is closed" err.txt ||
  e2e_fail "- with standard input closed: $(cat err.txt)"
[ ! -s piped.txt ] || e2e_fail "- with standard input closed wrote to standard output"
cmp -s kept.bad piped.bad || e2e_fail "- with a closed stream changed --bad"
make_list 20000 >big.txt
for erase in "" --erase-bad; do
  "$RUN" verify - --bad piped.bad $erase <big.txt 2>err.txt | head -c 10 >/dev/null
  [ "${PIPESTATUS[0]}" = 1 ] || e2e_fail "a broken pipe $erase: status ${PIPESTATUS[0]}: $(cat err.txt)"
  cmp -s kept.bad piped.bad || e2e_fail "a broken pipe $erase: --bad changed"
done
ls -A | grep -q 'piped.bad.new' && e2e_fail "a broken pipe left a staged bad-records file"

e2e_log "--summary json: on standard output, on standard error for -"
$RUN header create --summary json file.txt >out.txt 2>err.txt || e2e_fail "json"
grep -qF '{"list":"file.txt","operation":"header create","outcome":"done","status":0,"message":"","counters":{"Records Read":' out.txt ||
  e2e_fail "json on standard output: $(cat out.txt)"
[ ! -s err.txt ] || e2e_fail "json: the text summary too: $(cat err.txt)"
$RUN header delete --summary json - <list.txt >out.txt 2>err.txt || e2e_fail "json -"
cmp -s out.txt <(tail -n +2 list.txt) || e2e_fail "json -: the list on standard output"
grep -qF '{"list":"-","operation":"header delete","outcome":"done"' err.txt || e2e_fail "json -: $(cat err.txt)"

printf 'a,b\r\nc,d\r\n' >crlf.txt
printf 'a,b\nc,d\n' >lf.txt
printf 'Z\303\274rich,b\nc,d\n' >utf8.txt
LC_ALL=C.UTF-8 $RUN verify --summary json crlf.txt lf.txt utf8.txt >out.txt 2>err.txt ||
  e2e_fail "json of three lists: $(cat err.txt)"
for expected in 'crlf.txt "CR-LF" "CR-LF" "bytes"' 'lf.txt "LF" "LF" "bytes"' \
  'utf8.txt "LF" "LF" "UTF-8"'; do
  set -- $expected
  grep -F "{\"list\":\"$1\"," out.txt | grep -qF ",\"widths\":[],\"line_ends\":$2,\"line_ends_written\":$3,\"text_form\":$4}" ||
    e2e_fail "json of $1: $(cat out.txt)"
done

cp list.txt $'bad\xffname.csv'
$RUN header create --summary json $'bad\xffname.csv' >out.txt 2>err.txt || e2e_fail "json, a name not UTF-8"
iconv -f UTF-8 -t UTF-8 out.txt >/dev/null 2>&1 || e2e_fail "json, a name not UTF-8: $(cat out.txt)"
grep -qF "{\"list\":\"bad$(printf '\357\277\275')name.csv\",\"list_hex\":\"626164ff6e616d652e637376\"," out.txt ||
  e2e_fail "json, a name not UTF-8: $(cat out.txt)"

e2e_log "several lists: each its own summary, the worst status"
cp list.txt a.txt
printf '"Strip Everything"\r\n' >ODD.FLR
"$RUN" filter --settings CLEAN.FLR a.txt missing.txt a.txt >out.txt 2>err.txt
[ $? = 1 ] || e2e_fail "several lists: status $?"
[ "$(grep -c '^tabrook-run: filter a.txt: done' err.txt)" = 2 ] || e2e_fail "several lists: $(cat err.txt)"
grep -qF "filter missing.txt: Cannot open missing.txt" err.txt || e2e_fail "several lists: $(cat err.txt)"
"$RUN" filter --settings ODD.FLR a.txt missing.txt 2>err.txt
[ $? = 2 ] || e2e_fail "an unusable settings file among failed lists: not 2"

e2e_log "--jobs: lists side by side, never two of one family"
for i in 1 2 3 4 5 6; do make_list 3000 >"j$i.txt"; done
cp j1.txt j1.csv # shares j1.bad and j1.$$$ with j1.txt
"$RUN" verify --jobs 4 j1.txt j1.csv j2.txt j3.txt j4.txt j5.txt j6.txt >out.txt 2>err.txt ||
  e2e_fail "--jobs: status $?: $(cat err.txt)"
[ "$(grep -c ': done: Records Input 3001, Records Output 2971, Invalid Records 30;' err.txt)" = 7 ] ||
  e2e_fail "--jobs: not every list verified: $(cat err.txt)"
[ "$(wc -l <j1.bad)" = 60 ] || e2e_fail "--jobs: j1.bad does not hold the bad records of both lists"
make_list 3000 >j1.txt
expected="$("$RUN" verify --jobs 1 --summary json j1.txt --dry-run)"
[ "$("$RUN" verify --jobs 3 --summary json j1.txt --dry-run)" = "$expected" ] || e2e_fail "--jobs: json"

e2e_log "--jobs: SIGTERM stops every running list and starts no other"
awk 'BEGIN { for (i = 0; i < 1500000; i++)
  printf "Ann Lee %d,(206) 555-%04d,%d,Seattle\r\n", i, i % 10000, 98000 + i % 1000 }' >big1.txt
for i in 2 3; do cp big1.txt "big$i.txt"; done
sum="$(md5sum <big1.txt)"
"$RUN" filter --settings CLEAN.FLR --jobs 2 big1.txt big2.txt big3.txt 2>term.txt &
pid=$!
deadline=$((SECONDS + 20))
until [ -e 'big1.$$$' ] && [ -e 'big2.$$$' ]; do
  kill -0 "$pid" 2>/dev/null || e2e_fail "the runs ended before they could be stopped: $(cat term.txt)"
  [ $SECONDS -lt $deadline ] || e2e_fail "the runs did not start"
  sleep 0.01
done
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" = 143 ] || e2e_fail "--jobs SIGTERM: status $status: $(cat term.txt)"
[ "$(grep -c 'interrupted; big[12].txt is as it was' term.txt)" = 2 ] || e2e_fail "--jobs SIGTERM: $(cat term.txt)"
! grep -q big3.txt term.txt || e2e_fail "--jobs SIGTERM: a list was started after it"
for i in 1 2 3; do
  [ "$(md5sum <"big$i.txt")" = "$sum" ] || e2e_fail "--jobs SIGTERM changed big$i.txt"
done
ls big*.'$$$' >/dev/null 2>&1 && e2e_fail "--jobs SIGTERM left work files"
rm -f big*.txt

e2e_log "the README's GNU parallel example gives the whole-list run byte for byte"
command -v parallel >/dev/null || e2e_fail "GNU parallel is not installed (Debian package parallel)"
sed -n '/^<!-- parallel example -->$/,/^<!-- end of the parallel example -->$/p' "$root/README.md" |
  sed '1d;$d;s/^    //' >example.sh
[ "$(grep -c tabrook-run example.sh)" = 2 ] || e2e_fail "no parallel example in the README: $(cat example.sh)"
whole="$(sed '/^$/,$d' example.sh)"
pieces="$(sed '1,/^$/d' example.sh)"
make_list 60000 >clients.txt # about 4 MB: parallel's blocks of 1 MB make several pieces
mkdir bin && ln -s "$RUN" bin/tabrook-run
PATH="$E2E_TMP/bin:$PATH" bash -euo pipefail -c "$whole" 2>/dev/null || e2e_fail "the whole-list run"
mv clean.txt whole.txt
PATH="$E2E_TMP/bin:$PATH" bash -euo pipefail -c "$pieces" 2>pieces.err || e2e_fail "parallel: $(cat pieces.err)"
[ "$(grep -c '^tabrook-run: filter -: done' pieces.err)" -ge 3 ] || e2e_fail "parallel made no pieces: $(cat pieces.err)"
cmp whole.txt clean.txt || e2e_fail "parallel's result differs from the whole-list run"

e2e_log "bash completion"
complete_words() { # complete_words WORD...: what Tab offers for the last word
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tabrook_run
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
source "$root/completions/tabrook-run.bash"
mkdir comp && cd comp || e2e_fail "comp"
touch WEEKLY.FMT daily.fmt CLEAN.FLR NAME.flf NAMES.TRR ROAD.TRF US.FLP N.DIV TABS.TRL
[ "$(complete_words tabrook-run ver)" = "verify " ] || e2e_fail "operations: $(complete_words tabrook-run ver)"
[ "$(complete_words tabrook-run header c)" = "create cut " ] || e2e_fail "header"
[ "$(complete_words tabrook-run to-fixed --format '')" = "WEEKLY.FMT daily.fmt " ] || e2e_fail "--format"
[ "$(complete_words tabrook-run filter --settings '')" = "CLEAN.FLR " ] || e2e_fail "filter .FLR"
[ "$(complete_words tabrook-run filter --field 2 --settings '')" = "NAME.flf " ] || e2e_fail "filter .FLF"
[ "$(complete_words tabrook-run replace --pairs '')" = "NAMES.TRR " ] || e2e_fail "replace .TRR"
[ "$(complete_words tabrook-run replace --field 1 --pairs R)" = "ROAD.TRF " ] || e2e_fail "replace .TRF"
[ "$(complete_words tabrook-run divide --settings '')" = "N.DIV " ] || e2e_fail "divide .DIV"
[ "$(complete_words tabrook-run verify --e)" = "--erase-bad " ] || e2e_fail "verify's options"
[ "$(complete_words tabrook-run verify --summary '')" = "json text " ] || e2e_fail "--summary"
complete_words tabrook-run to-fixed --a | grep -q -- "--autosize" || e2e_fail "to-fixed's options"
cd ..

e2e_log "PASS"
