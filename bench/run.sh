#!/usr/bin/env bash
# Times every rewriting run of Tabrook on a generated list against the
# physical floor (cp, and a copy flushed to disk) and against the tools a
# user would pick instead, and prints one table. A benchmark, not a test:
# nothing here fails on a figure.
#
#   bench/run.sh [--records N] [--runs N] [--peer-runs N] [--peer-timeout S]
#                [--only JOB,JOB] [--no-peers] [--no-big] [--scratch DIR]
#
#   --records N       records in the list (default 5000000, about 380 MB)
#   --runs N          runs of each Tabrook row and of the floor; the median
#                     is shown (default 3)
#   --peer-runs N     runs of each other tool (default 1: they are slow)
#   --peer-timeout S  a tool still running after S seconds is stopped and
#                     shown as such (default 300)
#   --only JOBS       only these jobs (verify,header-create,...)
#   --no-peers        Tabrook and the floor only
#   --no-big          skip the 2 GB list (opening of the operation screens)
#   --scratch DIR     where the lists go (default: a new directory under
#                     /tmp, removed at the end)
#
# Every timed run starts from a fresh copy of its input with the page cache
# flushed to disk (sync), so no run pays for the writing of another. The
# input lists themselves stay in the page cache: the floor reads them from
# there too. The other tools write their output as they normally do,
# without flushing it to disk; Tabrook flushes its work file before it
# replaces the list.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
records=5000000
runs=3
peer_runs=1
peer_timeout=300
only=""
peers=1
big=1
scratch=""

while [[ $# -gt 0 ]]; do
  case $1 in
    --records) records=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --peer-runs) peer_runs=$2; shift 2 ;;
    --peer-timeout) peer_timeout=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --no-peers) peers=0; shift ;;
    --no-big) big=0; shift ;;
    --scratch) scratch=$2; shift 2 ;;
    -h|--help) sed -n '2,27p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

say() { echo "bench: $*" >&2; }

# ---- build: optimised as users get it, with the benchmark programs

build=$root/build/bench-release
say "building in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DTABROOK_BENCH=ON -DTABROOK_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tabrook_gen_list tabrook_bench_screens >/dev/null
gen=$build/tabrook_gen_list
screens=$build/tabrook_bench_screens
runner=""
if cmake --build "$build" -j"$(nproc)" --target tabrook-run >/dev/null 2>&1 && [[ -x $build/tabrook-run ]]; then
  runner=$build/tabrook-run
else
  say "tabrook-run does not build in this tree: its rows are left out"
fi

# ---- the other tools, from Debian's packages when missing

have_peer=()
install_peer() {  # command package
  if ! command -v "$1" >/dev/null 2>&1; then
    if [[ $(id -u) -eq 0 ]]; then
      say "installing $2"
      apt-get install -y -qq "$2" >/dev/null 2>&1 ||
        { apt-get update -qq >/dev/null 2>&1 && apt-get install -y -qq "$2" >/dev/null 2>&1; } || true
    fi
  fi
  if command -v "$1" >/dev/null 2>&1; then
    have_peer+=("$1")
  else
    say "$1 ($2) cannot be installed here: its rows are left out"
  fi
}
if [[ $peers -eq 1 ]]; then
  have_peer+=(tr sed)
  install_peer gawk gawk
  install_peer mlr miller
  install_peer csvclean csvkit
fi
has() { [[ " ${have_peer[*]-} " == *" $1 "* ]]; }

# ---- scratch space

made_scratch=0
if [[ -z $scratch ]]; then
  scratch=$(mktemp -d /tmp/tabrook-bench.XXXXXX)
  made_scratch=1
fi
mkdir -p "$scratch"
cleanup() {
  if [[ $made_scratch -eq 1 ]]; then rm -rf "$scratch"; else rm -rf "$scratch"/work "$scratch"/*.txt; fi
}
trap cleanup EXIT

need_mb=$(( records * 80 / 1000000 * 5 + 100 ))
[[ $big -eq 1 ]] && need_mb=$(( need_mb + 2300 ))
free_mb=$(df -Pm "$scratch" | awk 'NR==2 {print $4}')
if (( free_mb < need_mb )); then
  say "$scratch has $free_mb MB free, the benchmark needs about $need_mb MB"
  exit 1
fi

list=$scratch/list.txt
fixed=$scratch/fixed.txt
work=$scratch/work
mkdir -p "$work"
cp "$build/TABROK.HLP" "$work/"

say "generating $records records"
"$gen" "$list" "$records"
list_bytes=$(stat -c %s "$list")
list_mb=$(awk -v b="$list_bytes" 'BEGIN {printf "%.0f", b / 1e6}')
cat "$list" >/dev/null  # in the page cache, for every row alike

# The fixed list for to-delimited comes from Tabrook's own AutoSize run; its
# layout (bench.FMT) gives the other tools the same field widths.
cp "$list" "$work/names.txt"
"$screens" "$work" to-fixed >/dev/null
mv "$work/names.txt" "$fixed"
layout=$(head -c 4096 "$work/bench.FMT" | tr -d '"\r\n')
ruler=${layout#*/}
widths=()
start=-1
for ((i = 0; i < ${#ruler}; ++i)); do
  case ${ruler:i:1} in
    $'\x10') start=$i ;;
    $'\x11') widths+=($(( i - start + 1 ))) ;;
    $'\x12') widths+=(1) ;;
  esac
done
cat "$fixed" >/dev/null

# The other set-ups, saved by their screens (F6) as bench.<ext> on a small
# list, for tabrook-run to load.
prep=$scratch/prep
mkdir -p "$prep"
cp "$build/TABROK.HLP" "$prep/"
head -n 2000 "$list" >"$prep/sample.txt"
for job in literal replace-records replace-field filter phone divide; do
  cp "$prep/sample.txt" "$prep/names.txt"
  "$screens" "$prep" "$job+save" >/dev/null
done
cp "$prep"/bench.TRL "$prep"/bench.TRR "$prep"/bench.TRF "$prep"/bench.FLR "$prep"/bench.FLP \
  "$prep"/bench.DIV "$work/"
sync

# ---- timing

declare -A seconds rss
order=()

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# time_row JOB TOOL RUNS INPUT COMMAND...: the command runs in $work with
# the input copied to $work/names.txt; it writes its output into $work.
time_row() {
  local job=$1 tool=$2 n=$3 input=$4
  shift 4
  local times=() mem=0 r t0 t1 m status
  for ((r = 0; r < n; ++r)); do
    rm -f "$work"/names.* "$work"/out* "$work"/*_out.csv "$work"/*_err.csv
    cp "$input" "$work/names.txt"
    sync
    t0=$EPOCHREALTIME
    status=0
    (cd "$work" && timeout "$peer_timeout" /usr/bin/time -f %M -o "$scratch/rss" "$@") \
      >/dev/null 2>"$scratch/err" || status=$?
    t1=$EPOCHREALTIME
    if [[ $status -ne 0 ]]; then
      if [[ $status -eq 124 ]]; then
        seconds[$job/$tool]="timeout"
      else
        seconds[$job/$tool]="failed"
        say "$job / $tool failed: $(tail -c 300 "$scratch/err")"
      fi
      order+=("$job/$tool")
      return
    fi
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f", b - a}')")
    m=$(tail -n 1 "$scratch/rss")
    (( m > mem )) && mem=$m
  done
  seconds[$job/$tool]=$(printf '%s\n' "${times[@]}" | median)
  rss[$job/$tool]=$mem
  order+=("$job/$tool")
  say "$job / $tool: ${seconds[$job/$tool]} s"
}

peer() {  # JOB TOOL INPUT COMMAND...
  local job=$1 tool=$2
  has "$tool" || return 0
  time_row "$job" "$tool" "$peer_runs" "${@:3}"
}

wanted() { [[ -z $only || ",$only," == *",$1,"* ]]; }

# ---- the floor

time_row floor cp "$runs" "$list" cp names.txt out.txt
time_row floor "dd fsync" "$runs" "$list" dd if=names.txt of=out.txt bs=1M conv=fsync status=none
time_row floor "dd fsync, mv over the list" "$runs" "$list" \
  sh -c 'dd if=names.txt of=out.txt bs=1M conv=fsync status=none && mv out.txt names.txt'
flushed=${seconds["floor/dd fsync"]}
# to-delimited reads the fixed list: its floor is that list's flushed copy.
time_row floor "dd fsync, fixed list" "$runs" "$fixed" dd if=names.txt of=out.txt bs=1M conv=fsync status=none
flushed_fixed=${seconds["floor/dd fsync, fixed list"]}
fixed_mb=$(awk -v b="$(stat -c %s "$fixed")" 'BEGIN {printf "%.0f", b / 1e6}')

# ---- the jobs

fpat='([^,]*)|("[^"]*")'
header='Field1,Field2,Field3,Field4,Field5,Field6,Field7'
schema=$scratch/schema.csv
{
  echo "column,start,length"
  pos=0
  for ((i = 0; i < ${#widths[@]}; ++i)); do
    echo "f$((i + 1)),$pos,${widths[i]}"
    pos=$(( pos + widths[i] ))
  done
} >"$schema"

# The job through tabrook-run (tried first on a small copy: a job it cannot
# do yet is left out, saying so) and through the screens.
tabrook_rows() {  # JOB INPUT [tabrook-run arguments, the list last...]
  local job=$1 input=$2
  shift 2
  if [[ -n $runner && $# -gt 0 ]]; then
    cp "$prep/sample.txt" "$work/names.txt"
    [[ $input == "$fixed" ]] && head -n 2000 "$fixed" >"$work/names.txt"
    if (cd "$work" && "$runner" "$@" --quiet) >/dev/null 2>"$scratch/err"; then
      time_row "$job" tabrook-run "$runs" "$input" "$runner" "$@" --quiet
    else
      say "tabrook-run cannot do $job here: $(head -n 1 "$scratch/err")"
    fi
    rm -f "$work"/names.*
  fi
  time_row "$job" "tabrook screens" "$runs" "$input" "$screens" "$work" "$job"
}

if wanted verify; then
  tabrook_rows verify "$list" verify names.txt
  peer verify gawk "$list" gawk -v FPAT="$fpat" 'BEGIN {RS = ORS = "\r\n"}
    NR == 1 {n = NF; print > "out.txt"; next}
    {q = gsub(/"/, "&")
     if (q % 2) print "10" $0 > "out.bad"; else if (NF != n) print "11" $0 > "out.bad"
     else print > "out.txt"}' names.txt
  peer verify mlr "$list" sh -c 'mlr --csv --allow-ragged-csv-input filter "NF == 7" names.txt > out.txt'
  peer verify csvclean "$list" csvclean names.txt
fi

if wanted header-create; then
  tabrook_rows header-create "$list" header create names.txt
  peer header-create sed "$list" sh -c "sed '1i\\$header\\r' names.txt > out.txt"
  peer header-create gawk "$list" sh -c "gawk 'BEGIN {printf \"$header\\r\\n\"} 1' names.txt > out.txt"
  peer header-create mlr "$list" sh -c 'mlr --csv --implicit-csv-header cat names.txt > out.txt'
  peer header-create csvclean "$list" sh -c 'csvformat -H names.txt > out.txt'
fi

if wanted to-fixed; then
  tabrook_rows to-fixed "$list" to-fixed --autosize names.txt
  peer to-fixed gawk "$list" sh -c 'gawk -v FPAT="$0" '"'"'BEGIN {RS = ORS = "\r\n"}
    function value(f) { gsub(/"/, "", f); return f }
    NR == FNR { if (FNR > 1) for (i = 1; i <= NF; ++i) { l = length(value($i)); if (l > w[i]) w[i] = l }; next }
    { line = ""; for (i = 1; i <= NF; ++i) line = line sprintf("%-*s", w[i], value($i)); print line }'"'"' names.txt names.txt > out.txt' "$fpat"
  peer to-fixed mlr "$list" sh -c 'mlr --icsv --opprint cat names.txt > out.txt'
  peer to-fixed csvclean "$list" sh -c 'csvlook names.txt > out.txt'
fi

if wanted to-delimited; then
  tabrook_rows to-delimited "$fixed" to-delimited --format bench.FMT names.txt
  peer to-delimited gawk "$fixed" sh -c 'gawk -v FIELDWIDTHS="$0" '"'"'BEGIN {RS = ORS = "\r\n"; OFS = ","}
    { for (i = 1; i <= NF; ++i) { v = $i; sub(/ +$/, "", v); if (index(v, ",")) v = "\"" v "\""; $i = v }; print }'"'"' names.txt > out.txt' "${widths[*]}"
  peer to-delimited csvclean "$fixed" sh -c 'in2csv -f fixed -s "$0" names.txt > out.txt' "$schema"
fi

if wanted literal; then
  tabrook_rows literal "$list" literal --pairs bench.TRL names.txt
  peer literal tr "$list" sh -c "tr -d '\\r' < names.txt > out.txt"
  peer literal sed "$list" sh -c "sed 's/\\r\$//' names.txt > out.txt"
  peer literal gawk "$list" sh -c "gawk 'BEGIN {RS = \"\\r\\n\"; ORS = \"\\n\"} 1' names.txt > out.txt"
  peer literal mlr "$list" sh -c 'mlr --csv --ors lf cat names.txt > out.txt'
  peer literal csvclean "$list" sh -c "csvformat -M \$'\\n' names.txt > out.txt"
fi

if wanted replace-records; then
  tabrook_rows replace-records "$list" replace --pairs bench.TRR names.txt
  peer replace-records sed "$list" sh -c "sed 's/St\\./Street/g' names.txt > out.txt"
  peer replace-records gawk "$list" sh -c "gawk 'NR > 1 {gsub(/St\\./, \"Street\")} 1' names.txt > out.txt"
  peer replace-records mlr "$list" sh -c \
    'mlr --csv put '"'"'for (k, v in $*) { $[k] = gsub(v, "St\.", "Street") }'"'"' names.txt > out.txt'
fi

if wanted replace-field; then
  tabrook_rows replace-field "$list" replace --pairs bench.TRF --field 3 names.txt
  peer replace-field gawk "$list" sh -c 'gawk -v FPAT="$0" '"'"'BEGIN {OFS = ","} NR > 1 {gsub(/St\./, "Street", $3)} 1'"'"' names.txt > out.txt' "$fpat"
  peer replace-field mlr "$list" sh -c \
    'mlr --csv put '"'"'$Address = gsub($Address, "St\.", "Street")'"'"' names.txt > out.txt'
fi

if wanted filter; then
  tabrook_rows filter "$list" filter --settings bench.FLR names.txt
  peer filter sed "$list" sh -c "sed -E ':a; s/^(([^\"]*\"[^\"]*\")*[^\"]*\"[^\",]*),/\\1/; ta; s/\"//g; s/ *, */,/g; s/^ +//; s/ +(\\r?)\$/\\1/; s/[.-]//g' names.txt > out.txt"
  peer filter gawk "$list" sh -c 'gawk -v FPAT="$0" '"'"'BEGIN {RS = ORS = "\r\n"; OFS = ","}
    NR > 1 { for (i = 1; i <= NF; ++i) { v = $i; if (v ~ /^"/) gsub(/[",]/, "", v)
             gsub(/^ +| +$/, "", v); gsub(/[.-]/, "", v); $i = v } } 1'"'"' names.txt > out.txt' "$fpat"
  peer filter mlr "$list" sh -c \
    'mlr --csv put '"'"'for (k, v in $*) { $[k] = gsub(strip(gsub(v, ",", "")), "[.-]", "") }'"'"' names.txt > out.txt'
fi

if wanted phone; then
  tabrook_rows phone "$list" phone --settings bench.FLP --field 7 names.txt
  peer phone gawk "$list" sh -c 'gawk -v FPAT="$0" '"'"'BEGIN {RS = ORS = "\r\n"; OFS = ","}
    NR > 1 { d = $7; x = ""; if (match(d, /x[0-9]+/)) { x = substr(d, RSTART + 1, RLENGTH - 1); d = substr(d, 1, RSTART - 1) }
             gsub(/[^0-9]/, "", d); n = length(d); if (n > 10) { d = substr(d, n - 9); n = 10 }
             a = n >= 10 ? substr(d, 1, 3) : "   "
             $7 = "(" a ") " substr(d, n - 6, 3) "-" substr(d, n - 3) " x" x } 1'"'"' names.txt > out.txt' "$fpat"
  peer phone mlr "$list" sh -c 'mlr --csv put '"'"'
    d = string($Phone); x = "";
    if (d =~ "x([0-9]+)") { x = "\1" }
    d = gsub(sub(d, "x[0-9]+", ""), "[^0-9]", ""); n = strlen(d);
    if (n > 10) { d = substr1(d, n - 9, n); n = 10 }
    a = n >= 10 ? substr1(d, 1, 3) : "   ";
    $Phone = "(" . a . ") " . substr1(d, n - 6, n - 4) . "-" . substr1(d, n - 3, n) . " x" . x
  '"'"' names.txt > out.txt'
fi

if wanted combine; then
  tabrook_rows combine "$list" combine --constant 4 --mobile 5 names.txt
  peer combine gawk "$list" sh -c 'gawk -v FPAT="$0" '"'"'BEGIN {RS = ORS = "\r\n"}
    { c = ($4 != "" && $5 != "") ? $4 " " $5 : $4 $5; out = $1 "," $2 "," $3 "," c
      for (i = 6; i <= NF; ++i) out = out "," $i; print out }'"'"' names.txt > out.txt' "$fpat"
  peer combine mlr "$list" sh -c \
    'mlr --csv put '"'"'$City = $City . " " . $State'"'"' then cut -x -f State names.txt > out.txt'
fi

if wanted divide; then
  tabrook_rows divide "$list" divide --settings bench.DIV --field 1 names.txt
  peer divide gawk "$list" sh -c 'gawk -v FPAT="$0" '"'"'BEGIN {RS = ORS = "\r\n"
      split("JR. SR. II III PHD", s, " "); for (k in s) suf[s[k]]
      split("VAN DER DE LA VON DI DU DEL", p, " "); for (k in p) pre[p[k]] }
    { rest = ""; for (i = 2; i <= NF; ++i) rest = rest "," $i }
    NR == 1 { print $1 ",LAST" rest; next }
    { n = split($1, w, " "); i = n
      while (i > 1 && ((toupper(w[i]) in suf) || (toupper(w[i - 1]) in pre))) --i
      if (i <= 1) { print $1 "," rest; next }
      a = w[1]; for (k = 2; k < i; ++k) a = a " " w[k]
      b = w[i]; for (k = i + 1; k <= n; ++k) b = b " " w[k]
      print a "," b rest }'"'"' names.txt > out.txt' "$fpat"
  peer divide mlr "$list" sh -c 'mlr --csv put -q '"'"'
    begin { @suf = {"JR.": 1, "SR.": 1, "II": 1, "III": 1, "PHD": 1};
            @pre = {"VAN": 1, "DER": 1, "DE": 1, "LA": 1, "VON": 1, "DI": 1, "DU": 1, "DEL": 1} }
    w = splitax($Name, " "); n = length(w); i = n;
    while (i > 1 && (haskey(@suf, toupper(w[i])) || haskey(@pre, toupper(w[i - 1])))) { i -= 1 }
    out = {};
    for (k, v in $*) {
      if (k == "Name") {
        if (i > 1) { out["Name"] = joinv(w[1:i-1], " "); out["LAST"] = joinv(w[i:n], " ") }
        else { out["Name"] = v; out["LAST"] = "" }
      } else { out[k] = v }
    }
    emit out
  '"'"' names.txt > out.txt'
fi

# ---- the opening of the operation screens on a 2 GB list

open_rows=()
if [[ $big -eq 1 ]]; then
  big_records=$(( 2000000000 / (list_bytes / (records + 1)) ))
  say "generating the 2 GB list ($big_records records)"
  rm -f "$work"/names.*
  big=$scratch/big.txt
  "$gen" "$big" "$big_records"
  big_mb=$(( $(stat -c %s "$big") / 1000000 ))
  cp "$big" "$work/names.txt"
  sync
  for screen in "filter records" "translate fields" "to fixed" "divide"; do
    echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || true  # the list read from disk, where allowed
    open_rows+=("$(/usr/bin/time -f "%M" -o "$scratch/rss" "$screens" "$work" open "$screen") s, peak $(tail -n 1 "$scratch/rss") KB")
  done
  rm -f "$work"/names.*
  # Memory stays flat whatever the size: one rewriting run on the big list.
  time_row "filter ${big_mb} MB" "tabrook screens" 1 "$big" "$screens" "$work" filter
  rm -f "$big"
fi

# ---- the table

machine=$(lscpu | awk -F: '/Model name/ {gsub(/^ +/, "", $2); print $2; exit}')
cores=$(nproc)
mem_gb=$(awk '/MemTotal/ {printf "%.0f", $2 / 1048576}' /proc/meminfo)
fs=$(df -PT "$scratch" | awk 'NR==2 {print $2}')

echo
load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Machine: $machine, $cores cores, $mem_gb GB memory, $fs file system; $(date -u +%Y-%m-%d); load average at the end $load."
echo "List: $records records, $list_mb MB (bench/gen_list.cpp); its fixed form, which to-delimited reads, $fixed_mb MB. Median of $runs runs for Tabrook and the floor, $peer_runs for the other tools. \"x flushed copy\": over the flushed copy of the list the job reads."
echo
echo "| job | tool | s | MB/s | x flushed copy | x fastest other tool | peak MB | screens / tabrook-run |"
echo "|---|---|---:|---:|---:|---:|---:|---:|"
fastest_peer() {  # JOB
  local best="" key t
  for key in "${order[@]}"; do
    [[ $key == "$1/"* ]] || continue
    [[ $key == */tabrook* ]] && continue
    t=${seconds[$key]}
    [[ $t =~ ^[0-9.]+$ ]] || continue
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN {exit !(a < b)}'; then best=$t; fi
  done
  echo "$best"
}
for key in "${order[@]}"; do
  job=${key%%/*}
  tool=${key#*/}
  t=${seconds[$key]}
  if [[ ! $t =~ ^[0-9.]+$ ]]; then
    echo "| $job | $tool | $t ($peer_timeout s) | | | | | |"
    continue
  fi
  best=""
  [[ $tool == tabrook* ]] && best=$(fastest_peer "$job")
  batch=""
  [[ $tool == "tabrook screens" ]] && batch=${seconds[$job/tabrook-run]-}
  floor=$flushed size=$list_mb
  if [[ $job == to-delimited || $tool == "dd fsync, fixed list" ]]; then floor=$flushed_fixed size=$fixed_mb; fi
  awk -v job="$job" -v tool="$tool" -v t="$t" -v mb="$size" -v f="$floor" -v best="$best" \
    -v kb="${rss[$key]}" -v batch="$batch" -v big_mb="${big_mb-0}" 'BEGIN {
      peer = best == "" ? "" : sprintf("%.3f", t / best)
      vs = batch ~ /^[0-9.]+$/ ? sprintf("%.2f", t / batch) : ""
      ratio = sprintf("%.2f", t / f)
      if (job ~ / MB$/) { mb = big_mb; ratio = "" }  # the big list: no floor of its size
      printf "| %s | %s | %.2f | %.0f | %s | %s | %.1f | %s |\n", job, tool, t, mb / t, ratio, peer, kb / 1024, vs
    }'
done
if [[ ${#open_rows[@]} -gt 0 ]]; then
  echo
  echo "Opening an operation screen on a $big_mb MB list (the page cache dropped before each, where allowed): seconds from the choice of the operation until its screen waits for a key:"
  echo
  for row in "${open_rows[@]}"; do echo "    $row"; done
fi
