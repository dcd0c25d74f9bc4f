#!/usr/bin/env bash
# Times every rewriting run of Tabrook on a generated list against its fair
# floor and against the tools a user would pick instead, and prints one
# table. A benchmark, not a test: nothing here fails on a figure.
#
#   bench/run.sh [--records N] [--pairs N] [--only JOB,JOB] [--no-peers]
#                [--no-screens] [--no-big] [--peer-timeout S] [--scratch DIR]
#   bench/run.sh --check     three jobs, paired ratios only, under a minute
#
#   --records N       records in the list (default 5000000, about 380 MB)
#   --pairs N         timed pairs of each job (default 5)
#   --only JOBS       only these jobs (verify,header-create,...)
#   --ends ENDS       only these forms of the list (crlf,lf,utf8; standard
#                     input rows come with crlf)
#   --no-peers        Tabrook and the floor only
#   --no-screens      tabrook-run only, not the screens too
#   --no-big          skip the opening of the screens on a 2 GB list
#   --peer-timeout S  a tool still running after S seconds is stopped and
#                     shown as such (default 120)
#   --scratch DIR     where the lists go (default: a new directory under
#                     /tmp, removed at the end)
#
# The floor of a run is a flushed copy of what that run writes (the run's
# own output, made once beforehand and read from the page cache, as the run
# reads its list), renamed over a copy of the list, which frees the old
# list's blocks as every run that replaces a list must. Floor and run
# alternate in pairs in this one process, each pair starting from a fresh
# copy of the list flushed to disk; each pair gives a ratio, run over floor,
# and the table shows their minimum and median, so that the load of the
# machine moves both sides of a pair alike. Between the two sides of each
# pair goes the same copy through a pipeline of the run's shape (a reading
# thread, workers, in-order writes, the disk set writing as it goes) doing
# no work: what the run's way of moving bytes costs on this machine, apart
# from what its own work costs. The other tools run once each,
# writing their output as they normally do, without flushing it; each
# one's output is compared byte for byte with Tabrook's, and one that
# differs is marked "not the same job".
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
records=5000000
pairs=5
peer_timeout=120
only=""
ends_only=""
peers=1
screens_rows=1
big=1
scratch=""
check=0

while [[ $# -gt 0 ]]; do
  case $1 in
    --records) records=$2; shift 2 ;;
    --pairs) pairs=$2; shift 2 ;;
    --peer-timeout) peer_timeout=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --ends) ends_only=$2; shift 2 ;;
    --no-peers) peers=0; shift ;;
    --no-screens) screens_rows=0; shift ;;
    --no-big) big=0; shift ;;
    --scratch) scratch=$2; shift 2 ;;
    --check) check=1; shift ;;
    -h|--help) sed -n '2,37p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [[ $check -eq 1 ]]; then
  records=2000000 pairs=5 peers=0 screens_rows=0 big=0
  [[ -z $only ]] && only=verify,literal,to-fixed
fi

say() { echo "bench: $*" >&2; }
started=$EPOCHREALTIME

# ---- build: optimised as users get it, with the benchmark programs

build=$root/build/bench-release
jobs=${TABROOK_BUILD_JOBS:-6}
say "building in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DTABROOK_BENCH=ON -DTABROOK_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" \
  --target tabrook_gen_list tabrook_bench_floor tabrook_bench_pipeline tabrook_bench_autosize \
  tabrook_bench_screens tabrook-run >/dev/null
gen=$build/tabrook_gen_list
floor_copy=$build/tabrook_bench_floor
pipeline_copy=$build/tabrook_bench_pipeline
autosize_pass=$build/tabrook_bench_autosize
screens=$build/tabrook_bench_screens
runner=$build/tabrook-run

# ---- the other tools, from Debian's packages when missing

have_peer=()
install_peer() {  # command package
  if ! command -v "$1" >/dev/null 2>&1 && [[ $(id -u) -eq 0 ]]; then
    say "installing $2"
    apt-get install -y -qq "$2" >/dev/null 2>&1 ||
      { apt-get update -qq >/dev/null 2>&1 && apt-get install -y -qq "$2" >/dev/null 2>&1; } || true
  fi
  if command -v "$1" >/dev/null 2>&1; then
    have_peer+=("$1")
  else
    say "$1 ($2) cannot be installed here: its rows are left out"
  fi
}
if [[ $peers -eq 1 ]]; then
  have_peer+=(tr sed cat)
  install_peer mawk mawk
  install_peer gawk gawk
  install_peer mlr miller
fi
has() { [[ " ${have_peer[*]-} " == *" $1 "* ]]; }
version_of() {
  case $1 in
    mawk) mawk -W version 2>&1 | head -n 1 ;;
    gawk) gawk --version | head -n 1 ;;
    mlr) echo "Miller $(mlr --version | awk '{print $2}')" ;;
    sed|tr|cat) "$1" --version | head -n 1 ;;
  esac
}

# ---- scratch space

made_scratch=0
if [[ -z $scratch ]]; then
  scratch=$(mktemp -d /tmp/tabrook-bench.XXXXXX)
  made_scratch=1
fi
mkdir -p "$scratch"
cleanup() {
  if [[ $made_scratch -eq 1 ]]; then rm -rf "$scratch"; else rm -rf "$scratch"/{work,ref,prep} "$scratch"/*.txt; fi
}
trap cleanup EXIT

# The lists, their fixed forms, the reference outputs (about 2.5 times the
# list each) and the copies in the work directory.
need_mb=$(( records * 76 / 1000000 * 12 + 200 ))
[[ $big -eq 1 ]] && need_mb=$(( need_mb + 2300 ))
free_mb=$(df -Pm "$scratch" | awk 'NR==2 {print $4}')
if (( free_mb < need_mb )); then
  say "$scratch has $free_mb MB free, the benchmark needs about $need_mb MB"
  exit 1
fi

work=$scratch/work ref=$scratch/ref prep=$scratch/prep
mkdir -p "$work" "$ref" "$prep"
cp "$build/TABROK.HLP" "$work/"
cp "$build/TABROK.HLP" "$prep/"

# The set-ups, saved by their screens (F6) as bench.<ext> on a small list,
# for tabrook-run to load; bench.FMT is the AutoSize layout of the whole
# list, saved by the screens' to-fixed run, whose output is the fixed list
# that to-delimited reads.
list=$scratch/list.txt
say "generating $records records"
"$gen" "$list" "$records"
head -n 2000 "$list" >"$prep/sample.txt"
for job in literal replace-records replace-field filter phone divide; do
  cp "$prep/sample.txt" "$prep/names.txt"
  "$screens" "$prep" "$job+save" >/dev/null
done
cp "$prep"/bench.* "$work/"
cp "$list" "$work/names.txt"
"$screens" "$work" to-fixed+save >/dev/null
mv "$work/names.txt" "$scratch/fixed-crlf.txt"

# Line ends: LF lists beside CR-LF ones once a run keeps LF records as LF.
ends=(crlf)
printf 'a,b\nc,d\n' >"$prep/names.txt"
(cd "$prep" && "$runner" header create names.txt --quiet) >/dev/null 2>&1 || true
[[ $(cat "$prep/names.txt") == $'Field1,Field2\na,b\nc,d' ]] && ends+=(lf)
# UTF-8 text: the same list with accented names (not in the minute of
# --check).
[[ $check -eq 1 ]] || ends+=(utf8)
if [[ -n $ends_only ]]; then
  kept_ends=()
  for end in "${ends[@]}"; do [[ ",$ends_only," == *",$end,"* ]] && kept_ends+=("$end"); done
  ends=("${kept_ends[@]}")
fi
# Standard input to standard output, where tabrook-run takes "-" for the list.
stdio=0
[[ $(printf 'a,b\r\n' | (cd "$prep" && "$runner" header create - --quiet 2>/dev/null)) == \
  $'Field1,Field2\r\na,b\r' ]] && stdio=1

list_mb() { awk -v b="$(stat -c %s "$1")" 'BEGIN {printf "%.0f", b / 1e6}'; }
crlf_list_mb=$(list_mb "$list")

# ---- the jobs: tabrook-run's arguments (the list is names.txt), the list
# it reads, and the screens' run of the same set-up

job_names=(verify header-create to-fixed to-delimited literal replace-records replace-field
  filter phone combine divide)
declare -A job_args=(
  [verify]="verify names.txt"
  [header-create]="header create names.txt"
  [to-fixed]="to-fixed --autosize names.txt"
  [to-delimited]="to-delimited --format bench.FMT names.txt"
  [literal]="literal --pairs bench.TRL names.txt"
  [replace-records]="replace --pairs bench.TRR names.txt"
  [replace-field]="replace --pairs bench.TRF --field 3 names.txt"
  [filter]="filter --settings bench.FLR names.txt"
  [phone]="phone --settings bench.FLP --field 7 names.txt"
  [combine]="combine --constant 4 --mobile 5 names.txt"
  [divide]="divide --settings bench.DIV --field 1 names.txt"
)
wanted() { [[ -z $only || ",$only," == *",$1,"* ]]; }

# A copy of the list as names.txt in the work directory, flushed to disk,
# and nothing else of the list's family there.
fresh_copy() {  # INPUT
  rm -f "$work"/names.* "$work"/out.*
  cp "$1" "$work/names.txt"
  sync "$work/names.txt"
}

# The outputs of a run: the list, and the bad records' file where one came.
outputs() { for f in names.txt names.bad; do [[ -e $work/$f ]] && echo "$f"; done; }

seconds_of() {  # COMMAND...: runs it in $work, prints its seconds; fails with it
  local t0 t1
  t0=$EPOCHREALTIME
  (cd "$work" && "$@") >/dev/null 2>"$scratch/err" || return 1
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f", b - a}'
}

stats() {  # prints "min median" of the numbers on stdin
  sort -g | awk '{a[NR] = $1} END {printf "%.3f %.3f\n", a[1], (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2)}'
}

rows=()  # the table's lines
row_of_peers=()

# ---- a job: its reference output, then the pairs

# time_job KEY INPUT ARGS...: KEY names the row (job, line ends), INPUT the
# list; the run is tabrook-run ARGS (and the screens' run with $screen_job).
time_job() {
  local key=$1 input=$2 screen_job=$3
  shift 3
  local job=${key%% *}
  fresh_copy "$input"
  # The first run, untimed, makes the reference output and tells the peak
  # memory.
  if ! (cd "$work" && /usr/bin/time -f %M -o "$scratch/rss" "$runner" "$@" --quiet) >/dev/null 2>"$scratch/err"; then
    say "$key: tabrook-run failed: $(head -n 1 "$scratch/err")"
    rows+=("| $key | tabrook-run | failed | | | | | |")
    return
  fi
  local out_files=() copy_args=() f peak
  peak=$(awk '{kb = $1} END {printf "%.1f", kb / 1024}' "$scratch/rss")
  mapfile -t out_files < <(outputs)
  rm -rf "${ref:?}/$key"
  mkdir -p "$ref/$key"
  for f in "${out_files[@]}"; do
    mv "$work/$f" "$ref/$key/$f"
    # On disk, so that its writing back does not fall into the pairs, and in
    # the page cache, as the run's list is.
    sync "$ref/$key/$f"
    cat "$ref/$key/$f" >/dev/null
    copy_args+=("$ref/$key/$f" "$f")
  done
  local out_bytes
  out_bytes=$(cat "${out_files[@]/#/$ref/$key/}" | wc -c)

  local floors=() runs=() shows=() ratios=() show_ratios=() r t_floor t_run t_show t_pipe
  local pipes=() pipe_ratios=() run_pipe_ratios=()
  for ((r = 0; r < pairs; ++r)); do
    # Which side goes first alternates, so that neither always follows the
    # other; the pipeline's copy goes between them.
    if (( r % 2 == 0 )); then
      fresh_copy "$input"; t_floor=$(seconds_of "$floor_copy" "${copy_args[@]}")
      fresh_copy "$input"; t_pipe=$(seconds_of "$pipeline_copy" "${copy_args[@]}")
      fresh_copy "$input"; t_run=$(seconds_of "$runner" "$@" --quiet)
    else
      fresh_copy "$input"; t_run=$(seconds_of "$runner" "$@" --quiet)
      fresh_copy "$input"; t_pipe=$(seconds_of "$pipeline_copy" "${copy_args[@]}")
      fresh_copy "$input"; t_floor=$(seconds_of "$floor_copy" "${copy_args[@]}")
    fi
    floors+=("$t_floor") runs+=("$t_run") pipes+=("$t_pipe")
    ratios+=("$(awk -v a="$t_run" -v b="$t_floor" 'BEGIN {printf "%.4f", a / b}')")
    pipe_ratios+=("$(awk -v a="$t_pipe" -v b="$t_floor" 'BEGIN {printf "%.4f", a / b}')")
    run_pipe_ratios+=("$(awk -v a="$t_run" -v b="$t_pipe" 'BEGIN {printf "%.4f", a / b}')")
    if [[ -n $screen_job ]]; then
      fresh_copy "$input"; t_show=$(seconds_of "$screens" "$work" "$screen_job")
      shows+=("$t_show")
      show_ratios+=("$(awk -v a="$t_show" -v b="$t_floor" 'BEGIN {printf "%.4f", a / b}')")
    fi
  done
  local mb run_s
  mb=$(awk -v b="$out_bytes" 'BEGIN {printf "%.0f", b / 1e6}')
  pair_rows "$key" "flushed copy of the output" "$mb" "$peak"
  local pmin pmed over_pipe
  read -r pmin pmed < <(printf '%s\n' "${pipe_ratios[@]}" | stats)
  over_pipe=$(printf '%s\n' "${run_pipe_ratios[@]}" | stats | cut -d' ' -f2)
  say "$key: the run's pipeline copying $(printf '%s\n' "${pipes[@]}" | stats | cut -d' ' -f2) s, $pmed x floor; tabrook-run $over_pipe x that"
  rows+=("| $key | the same copy through a run's pipeline | $(printf '%s\n' "${pipes[@]}" | stats | cut -d' ' -f2) | $mb | $pmin | $pmed | | tabrook-run $over_pipe x this |")
  if [[ -n $screen_job ]]; then
    read -r smin smed < <(printf '%s\n' "${show_ratios[@]}" | stats)
    rows+=("| $key | tabrook screens | $(printf '%s\n' "${shows[@]}" | stats | cut -d' ' -f2) | $mb | $smin | $smed | | |")
  fi
  best_peer=""
  if [[ $peers -eq 1 ]]; then peers_of "$job" "$input" "$key" "$run_s"; fi
}

# pair_rows KEY FLOOR MB PEAK: the floor's and the run's rows of a timed
# job from the caller's floors, runs and ratios; sets run_s, the run's
# median seconds, for the caller.
pair_rows() {
  local key=$1 floor=$2 mb=$3 peak=$4 floor_s rmin rmed
  floor_s=$(printf '%s\n' "${floors[@]}" | stats | cut -d' ' -f2)
  run_s=$(printf '%s\n' "${runs[@]}" | stats | cut -d' ' -f2)
  read -r rmin rmed < <(printf '%s\n' "${ratios[@]}" | stats)
  say "$key: floor $floor_s s, tabrook-run $run_s s, ratio min $rmin median $rmed"
  rows+=("| $key | floor: $floor | $floor_s | $mb | | | | |")
  rows+=("| $key | tabrook-run | $run_s | $mb | $rmin | $rmed | $peak | |")
}

# time_stdio_job KEY INPUT ARGS...: the run from standard input (a copy of
# INPUT) to standard output (out.txt), which flushes nothing; its floor is
# an unflushed copy of what it writes.
time_stdio_job() {
  local key=$1 input=$2
  shift 2
  fresh_copy "$input"
  if ! (cd "$work" && /usr/bin/time -f %M -o "$scratch/rss" "$runner" "$@" --quiet <names.txt >out.txt) 2>"$scratch/err"; then
    say "$key: tabrook-run failed: $(head -n 1 "$scratch/err")"
    rows+=("| $key | tabrook-run | failed | | | | | |")
    return
  fi
  local peak
  peak=$(awk '{kb = $1} END {printf "%.1f", kb / 1024}' "$scratch/rss")
  rm -rf "${ref:?}/$key"
  mkdir -p "$ref/$key"
  mv "$work/out.txt" "$ref/$key/out.txt"
  sync "$ref/$key/out.txt"
  cat "$ref/$key/out.txt" >/dev/null
  local floors=() runs=() ratios=() r t_floor t_run
  for ((r = 0; r < pairs; ++r)); do
    if (( r % 2 == 0 )); then
      fresh_copy "$input"; t_floor=$(seconds_of sh -c '"$0" --to-stdout "$1" >out.txt' "$floor_copy" "$ref/$key/out.txt")
      fresh_copy "$input"; t_run=$(seconds_of sh -c '"$0" "$@" --quiet <names.txt >out.txt' "$runner" "$@")
    else
      fresh_copy "$input"; t_run=$(seconds_of sh -c '"$0" "$@" --quiet <names.txt >out.txt' "$runner" "$@")
      fresh_copy "$input"; t_floor=$(seconds_of sh -c '"$0" --to-stdout "$1" >out.txt' "$floor_copy" "$ref/$key/out.txt")
    fi
    floors+=("$t_floor") runs+=("$t_run")
    ratios+=("$(awk -v a="$t_run" -v b="$t_floor" 'BEGIN {printf "%.4f", a / b}')")
  done
  local run_s
  pair_rows "$key" "unflushed copy of the output" "$(list_mb "$ref/$key/out.txt")" "$peak"
}

# ---- the other tools: each writes out.txt (and out.bad) in $work from
# names.txt, and is compared with the reference

peer() {  # KEY TOOL INPUT COMMAND: COMMAND is a shell command line
  local key=$1 tool=$2 input=$3 command=$4 t status=0 same="same output"
  has "$tool" || return 0
  fresh_copy "$input"
  local t0=$EPOCHREALTIME
  (cd "$work" && timeout "$peer_timeout" sh -c "$command") >/dev/null 2>"$scratch/err" || status=$?
  t=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.2f", b - a}')
  if [[ $status -eq 124 ]]; then
    rows+=("| $key | $tool | timeout ($peer_timeout s) | | | | | |")
    return
  elif [[ $status -ne 0 ]]; then
    say "$key / $tool failed: $(tail -c 200 "$scratch/err")"
    rows+=("| $key | $tool | failed | | | | | |")
    return
  fi
  if ! cmp -s "$work/out.txt" "$ref/$key/names.txt"; then
    same="not the same job"
  elif [[ -e $ref/$key/names.bad || -e $work/out.bad ]] &&
    ! cmp -s "$work/out.bad" "$ref/$key/names.bad"; then
    same="not the same job (bad records)"
  fi
  local mb
  mb=$(list_mb "$work/out.txt")
  rows+=("| $key | $tool | $t | $mb | | | | $same |")
  say "$key / $tool: $t s, $same"
  if [[ $same == "same output" ]]; then
    peer_seconds+=("$t")
  fi
}

# The scripts, written for speed: mawk where it can, the fields split at
# commas and only records with a quote split with care.
split_quoted='function fields(s, f,    n, p) {
    n = 0
    for (;;) {
      if (substr(s, 1, 1) == "\"") {
        p = index(substr(s, 2), "\"") + 1
        f[++n] = substr(s, 1, p); s = substr(s, p + 1)
        if (s == "") return n
        s = substr(s, 2)
      } else if ((p = index(s, ",")) > 0) {
        f[++n] = substr(s, 1, p - 1); s = substr(s, p + 1)
      } else {
        f[++n] = s; return n
      }
    }
  }'
header='Field1,Field2,Field3,Field4,Field5,Field6,Field7'

peers_of() {  # JOB INPUT KEY TABROOK_SECONDS
  local job=$1 input=$2 key=$3 mine=$4
  peer_seconds=()
  case $job in
    verify)
      peer "$key" mawk "$input" 'mawk -F, '"'"'NR == 1 {n = NF; print > "out.txt"; next}
        index($0, "\"") == 0 { if (NF == n) print > "out.txt"; else print > "out.bad"; next }
        { t = $0; if (gsub(/"/, "\"", t) % 2) { print > "out.bad"; next }
          gsub(/"[^"]*"/, "", t); if (split(t, a, ",") == n) print > "out.txt"; else print > "out.bad" }'"'"' names.txt'
      peer "$key" gawk "$input" 'gawk -v FPAT='"'"'([^,]*)|("[^"]*")'"'"' '"'"'NR == 1 {n = NF; print > "out.txt"; next}
        { if (gsub(/"/, "&") % 2 || NF != n) print > "out.bad"; else print > "out.txt" }'"'"' names.txt'
      peer "$key" mlr "$input" 'mlr --csv --ors crlf --allow-ragged-csv-input --quote-original filter "NF == 7" names.txt > out.txt'
      ;;
    header-create)
      peer "$key" cat "$input" "{ printf '$header\\r\\n'; cat names.txt; } > out.txt"
      peer "$key" sed "$input" "sed '1i\\$header\\r' names.txt > out.txt"
      peer "$key" mawk "$input" "mawk 'BEGIN {printf \"$header\\r\\n\"} 1' names.txt > out.txt"
      peer "$key" mlr "$input" 'mlr --csv --ors crlf --implicit-csv-header cat names.txt > out.txt'
      ;;
    to-fixed)
      # Two passes, as AutoSize: the widths of the values (the header not
      # measured), then every record padded or cut to them.
      peer "$key" mawk "$input" 'mawk -F, '"'$split_quoted"'
        function value(v) { return substr(v, 1, 1) == "\"" ? substr(v, 2, length(v) - 2) : v }
        FNR == 1 { sub(/\r$/, ""); if (NR == 1) next
                   for (i = 1; i <= nf; ++i) { pad[i] = sprintf("%" w[i] "s", ""); }
                   line = ""; n = fields($0, f)
                   for (i = 1; i <= nf; ++i) line = line substr(f[i] pad[i], 1, w[i])
                   print line "\r" > "out.txt"; next }
        NR == FNR { sub(/\r$/, ""); n = index($0, "\"") ? fields($0, f) : split($0, f, ",")
                    if (n > nf) nf = n
                    for (i = 1; i <= n; ++i) { l = length(value(f[i])); if (l > w[i]) w[i] = l }; next }
        { sub(/\r$/, ""); n = index($0, "\"") ? fields($0, f) : split($0, f, ",")
          line = ""; for (i = 1; i <= nf; ++i) line = line substr(value(f[i]) pad[i], 1, w[i])
          print line "\r" > "out.txt" }'"'"' names.txt names.txt'
      peer "$key" mlr "$input" 'mlr --icsv --opprint --barred-output cat names.txt > out.txt'
      ;;
    to-delimited)
      peer "$key" mawk "$input" 'mawk -v widths="'"${widths[*]}"'" '"'"'BEGIN { n = split(widths, w, " ")
          for (i = 1; i <= n; ++i) { at[i] = s; s += w[i] } ; for (i = 1; i <= n; ++i) at[i]++ }
        { sub(/\r$/, ""); line = ""
          for (i = 1; i <= n; ++i) { v = substr($0, at[i], w[i]); sub(/ +$/, "", v)
            if (index(v, ",")) v = "\"" v "\""; line = (i == 1 ? v : line "," v) }
          print line "\r" > "out.txt" }'"'"' names.txt'
      peer "$key" gawk "$input" 'gawk -v FIELDWIDTHS="'"${widths[*]}"'" '"'"'BEGIN {RS = ORS = "\r\n"; OFS = ","}
        { for (i = 1; i <= NF; ++i) { v = $i; sub(/ +$/, "", v); if (index(v, ",")) v = "\"" v "\""; $i = v }; print > "out.txt" }'"'"' names.txt'
      ;;
    literal)
      peer "$key" tr "$input" "tr -d '\\r' < names.txt > out.txt"
      peer "$key" sed "$input" "sed 's/\\r\$//' names.txt > out.txt"
      peer "$key" mawk "$input" "mawk '{sub(/\\r\$/, \"\")} 1' names.txt > out.txt"
      peer "$key" gawk "$input" "gawk 'BEGIN {RS = \"\\r\\n\"} 1' names.txt > out.txt"
      peer "$key" mlr "$input" 'mlr --csv --quote-original cat names.txt > out.txt'
      ;;
    replace-records)
      peer "$key" sed "$input" "sed 's/St\\./Street/g' names.txt > out.txt"
      peer "$key" mawk "$input" "mawk 'index(\$0, \"St.\") {gsub(/St\\./, \"Street\")} 1' names.txt > out.txt"
      peer "$key" mlr "$input" 'mlr --csv --ors crlf --quote-original put '"'"'for (k, v in $*) { $[k] = gsub(v, "St\.", "Street") }'"'"' names.txt > out.txt'
      ;;
    replace-field)
      peer "$key" mawk "$input" 'mawk -F, '"'$split_quoted"'
        NR == 1 || index($0, "St.") == 0 { print > "out.txt"; next }
        index($0, "\"") == 0 { gsub(/St\./, "Street", $3); print > "out.txt"; next }
        { n = fields($0, f); gsub(/St\./, "Street", f[3]); line = f[1]
          for (i = 2; i <= n; ++i) line = line "," f[i]; print line > "out.txt" }'"'"' OFS=, names.txt'
      peer "$key" mlr "$input" 'mlr --csv --ors crlf --quote-original put '"'"'$Address = gsub($Address, "St\.", "Street")'"'"' names.txt > out.txt'
      ;;
    filter)
      # Quotes and the commas inside them go, blanks round each field,
      # periods and hyphens; the header stays.
      peer "$key" mawk "$input" 'mawk '"'"'NR == 1 { print > "out.txt"; next }
        { if (index($0, "\"")) { t = ""
            while (match($0, /"[^"]*"/)) { q = substr($0, RSTART + 1, RLENGTH - 2); gsub(/,/, "", q)
              t = t substr($0, 1, RSTART - 1) q; $0 = substr($0, RSTART + RLENGTH) }
            $0 = t $0 }
          gsub(/[.-]/, ""); gsub(/ *, */, ","); sub(/^ +/, ""); sub(/ +\r$/, "\r"); print > "out.txt" }'"'"' names.txt'
      peer "$key" sed "$input" "sed -E '1b; :a; s/^(([^\"]*\"[^\"]*\")*[^\"]*\"[^\",]*),/\\1/; ta; s/\"//g; s/ *, */,/g; s/^ +//; s/ +(\\r?)\$/\\1/; s/[.-]//g' names.txt > out.txt"
      ;;
    combine)
      peer "$key" mawk "$input" 'mawk -F, '"'$split_quoted"'
        { n = index($0, "\"") ? fields($0, f) : split($0, f, ",")
          c = (f[4] != "" && f[5] != "") ? f[4] " " f[5] : f[4] f[5]
          line = f[1] "," f[2] "," f[3] "," c; for (i = 6; i <= n; ++i) line = line "," f[i]
          print line > "out.txt" }'"'"' names.txt'
      peer "$key" mlr "$input" 'mlr --csv --ors crlf --quote-original put '"'"'$City = $City . " " . $State'"'"' then cut -x -f State names.txt > out.txt'
      ;;
    divide)
      peer "$key" mawk "$input" 'mawk -F, '"'$split_quoted"'
        BEGIN { split("JR. SR. II III PHD", s, " "); for (k in s) suf[s[k]]
                split("VAN DER DE LA VON DI DU DEL", p, " "); for (k in p) pre[p[k]] }
        { i = index($0, ","); name = substr($0, 1, i - 1); rest = substr($0, i) }
        NR == 1 { print name ",LAST" rest > "out.txt"; next }
        { n = split(name, w, " "); i = n
          while (i > 1 && ((toupper(w[i]) in suf) || (toupper(w[i - 1]) in pre))) --i
          if (i <= 1) { print name "," rest > "out.txt"; next }
          a = w[1]; for (k = 2; k < i; ++k) a = a " " w[k]
          b = w[i]; for (k = i + 1; k <= n; ++k) b = b " " w[k]
          print a "," b rest > "out.txt" }'"'"' names.txt'
      ;;
    phone)
      peer "$key" mawk "$input" 'mawk -F, '"'$split_quoted"'
        NR == 1 { print > "out.txt"; next }
        { sub(/\r$/, ""); n = index($0, "\"") ? fields($0, f) : split($0, f, ","); d = f[7]; x = ""
          if (match(d, /x[0-9]+/)) { x = substr(d, RSTART + 1, RLENGTH - 1); d = substr(d, 1, RSTART - 1) }
          gsub(/[^0-9]/, "", d); m = length(d); if (m > 10) { d = substr(d, m - 9); m = 10 }
          a = m >= 10 ? substr(d, 1, 3) : "   "
          f[7] = "(" a ") " substr(d, m - 6, 3) "-" substr(d, m - 3) " x" x
          line = f[1]; for (i = 2; i <= n; ++i) line = line "," f[i]; print line "\r" > "out.txt" }'"'"' names.txt'
      ;;
  esac
  local best=""
  if [[ ${#peer_seconds[@]} -gt 0 ]]; then
    best=$(printf '%s\n' "${peer_seconds[@]}" | sort -g | head -n 1)
    rows+=("| $key | tabrook-run over the fastest same job | $(awk -v a="$mine" -v b="$best" 'BEGIN {printf "%.3f", a / b}') | | | | | |")
  fi
}

# ---- the runs

for end in "${ends[@]}"; do
  input=$list suffix=""
  if [[ $end == lf ]]; then
    input=$scratch/list-lf.txt suffix=" (LF)"
    tr -d '\r' <"$list" >"$input"
  elif [[ $end == utf8 ]]; then
    # As many characters in each name as before, so the layout still fits.
    input=$scratch/list-utf8.txt suffix=" (UTF-8)"
    sed 's/Garcia/García/g; s/Miller/Müller/g; s/Brandt/Brändt/g; s/Nguyen/Nguyễn/g;
      s/Sofia/Sofía/g; s/Ines/Inês/g; s/Chen/Chén/g; s/Lopez/López/g' "$list" >"$input"
  fi
  # The fixed list for to-delimited is this list's AutoSize form.
  fixed=$scratch/fixed-$end.txt
  [[ $end == lf ]] && tr -d '\r' <"$scratch/fixed-crlf.txt" >"$fixed"
  if [[ $end == utf8 ]]; then
    fresh_copy "$input"
    (cd "$work" && "$runner" to-fixed --format bench.FMT names.txt --quiet) >/dev/null
    mv "$work/names.txt" "$fixed"
  fi
  layout=$(head -c 4096 "$work/bench.FMT" | tr -d '"\r\n')
  ruler=${layout#*/}
  widths=() start=-1
  for ((i = 0; i < ${#ruler}; ++i)); do
    case ${ruler:i:1} in
      $'\x10') start=$i ;;
      $'\x11') widths+=($(( i - start + 1 ))) ;;
      $'\x12') widths+=(1) ;;
    esac
  done
  for job in "${job_names[@]}"; do
    wanted "$job" || continue
    from=$input
    [[ $job == to-delimited ]] && from=$fixed
    screen_job=""
    [[ $screens_rows -eq 1 && $end == crlf ]] && screen_job=$job
    # The other tools' scripts read bytes, not characters: no peers on
    # the UTF-8 list.
    local_peers=$peers
    [[ $end == utf8 ]] && peers=0
    # shellcheck disable=SC2086
    time_job "$job$suffix" "$from" "$screen_job" ${job_args[$job]}
    peers=$local_peers
  done
  # AutoSize's measuring pass alone (the run's first pass over the list),
  # against a parallel read of the list by as many workers.
  if wanted to-fixed; then
    say "AutoSize's pass$suffix against a parallel read"
    read -r _ _ pass_s _ _ read_s _ ratio_min ratio_median < <("$autosize_pass" "$input" "$pairs")
    rows+=("| AutoSize's pass$suffix | the pass alone, against a parallel read of the list | $pass_s | | $ratio_min | $ratio_median | | x a parallel read ($read_s s) |")
    # The same with the list taken out of the page cache before each side:
    # both read it from the disk.
    if [[ $check -eq 0 ]]; then
      say "AutoSize's pass$suffix against a parallel read, from the disk"
      if read -r _ _ pass_s _ _ read_s _ ratio_min ratio_median \
        < <("$autosize_pass" --from-disk "$input" "$pairs"); then
        rows+=("| AutoSize's pass$suffix, from the disk | the pass alone, against a parallel read of the list, both from the disk | $pass_s | | $ratio_min | $ratio_median | | x a parallel read ($read_s s) |")
      else
        rows+=("| AutoSize's pass$suffix, from the disk | the pass alone, against a parallel read of the list, both from the disk | failed | | | | | see the messages above the table |")
      fi
    fi
  fi
  # From standard input to standard output, where tabrook-run takes "-".
  [[ $stdio -eq 1 && $end == crlf ]] || continue
  for job in "${job_names[@]}"; do
    wanted "$job" || continue
    from=$input
    [[ $job == to-delimited ]] && from=$fixed
    args=${job_args[$job]/names.txt/-}
    [[ $job == verify ]] && args="$args --bad out.bad"
    # shellcheck disable=SC2086
    time_stdio_job "$job (stdin)" "$from" $args
  done
done

# ---- the opening of the operation screens on a 2 GB list

open_rows=()
if [[ $big -eq 1 ]]; then
  list_bytes=$(stat -c %s "$list")
  big_records=$(( 2000000000 / (list_bytes / (records + 1)) ))
  say "generating the 2 GB list ($big_records records)"
  rm -f "$work"/names.*
  big_list=$scratch/big.txt
  "$gen" "$big_list" "$big_records"
  big_mb=$(( $(stat -c %s "$big_list") / 1000000 ))
  cp "$big_list" "$work/names.txt"
  sync
  for screen in "filter records" "translate fields" "to fixed" "divide"; do
    echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || true  # the list read from disk, where allowed
    open_rows+=("$(/usr/bin/time -f "%M" -o "$scratch/rss" "$screens" "$work" open "$screen") s, peak $(tail -n 1 "$scratch/rss") KB")
  done
  # Memory stays flat whatever the size: one rewriting run on the big list.
  if (cd "$work" && /usr/bin/time -f "%e %M" -o "$scratch/rss" "$runner" filter --settings bench.FLR \
    names.txt --quiet) >"$scratch/big.out" 2>&1; then
    read -r big_s big_kb < <(tail -n 1 "$scratch/rss") || true
  else
    big_s=""
  fi
  [[ $big_s =~ ^[0-9.]+$ && $big_kb =~ ^[0-9]+$ ]] ||
    big_s="failed ($(tail -n 1 "$scratch/big.out"))" big_kb=0
  rm -f "$work"/names.* "$big_list"
fi

# ---- the table

machine=$(lscpu | awk -F: '/Model name/ {gsub(/^ +/, "", $2); print $2; exit}')
mem_gb=$(awk '/MemTotal/ {printf "%.0f", $2 / 1048576}' /proc/meminfo)
fs=$(df -PT "$scratch" | awk 'NR==2 {print $2}')
echo
echo "Machine: $machine, $(nproc) processors, $mem_gb GB memory, $fs file system; $(date -u '+%Y-%m-%d %H:%M') UTC."
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5 and 15 minutes); the benchmark took $(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.0f", b - a}') s."
echo "List: $records records, ${crlf_list_mb:-?} MB (bench/gen_list.cpp); $pairs pairs a job. Line ends: ${ends[*]}.$([[ $stdio -eq 1 ]] || echo ' tabrook-run takes no "-" for standard input here.')"
echo "\"x floor\": a pair's run over its floor, the minimum and the median of the pairs. \"Through a run's pipeline\": the floor's copy moved as a run moves its bytes, doing no work; its note is the median of tabrook-run over it. \"AutoSize's pass\": the pass alone (bench/autosize_pass.cpp) in pairs with a parallel read of the list, its x columns the pass over the read; \"from the disk\": the list taken out of the page cache before each side."
if [[ $peers -eq 1 ]]; then
  echo "Other tools:"
  for tool in "${have_peer[@]}"; do echo "  $tool: $(version_of "$tool")"; done
fi
echo
echo "| job | tool | s | MB written | x floor, min | x floor, median | peak MB | note |"
echo "|---|---|---:|---:|---:|---:|---:|---|"
printf '%s\n' "${rows[@]}"
if [[ ${#open_rows[@]} -gt 0 ]]; then
  echo
  echo "Opening an operation screen on a $big_mb MB list (the page cache dropped before each, where allowed): seconds from the choice of the operation until its screen waits for a key:"
  echo
  for row in "${open_rows[@]}"; do echo "    $row"; done
  echo
  if [[ $big_s =~ ^[0-9.]+$ ]]; then
    echo "filter on that list through tabrook-run: $big_s s, peak $(( big_kb / 1024 )) MB."
  else
    echo "filter on that list through tabrook-run: $big_s."
  fi
fi
