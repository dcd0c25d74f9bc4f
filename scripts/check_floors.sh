#!/usr/bin/env bash
# Checks that every include under src/ goes down the floors of the house:
#
#   platform (0) <- screen (1) <- lists (2) <- settings (3)
#   <- convert, verify, filters, fields, tools (4) <- control, batch (5)
#
# A file may include its own folder and any folder on a lower floor. The
# folders of floor 4 may include each other as long as no two of them do so
# both ways round (no cycle of folders); elsewhere a folder on the same floor
# is out of reach. globals holds the state the whole system shares: every
# folder may include it, and it includes nothing of src/.
#
# Usage: check_floors.sh [SRC_DIR]   (default: this tree's src/)
# Prints each include against the floors as FILE:LINE: INCLUDE: WHY and exits
# 1 when there is one; exits 0 with a one-line count otherwise.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}
src=${src%/}

declare -A floor=(
  [platform]=0
  [screen]=1
  [lists]=2
  [settings]=3
  [convert]=4 [verify]=4 [filters]=4 [fields]=4 [tools]=4
  [control]=5 [batch]=5
)
shared=globals
sibling_floor=4

faults=0
includes=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

# Edges between sibling folders, each with the first include that makes it.
declare -A edge=()

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  where="${file#"$src"/}"
  where="src/$where:$line"
  # The included path, between quotes or angle brackets.
  [[ $text =~ ^[[:space:]]*(#[[:space:]]*include[[:space:]]*([<\"])([^>\"]*)[>\"]) ]] || continue
  shown=${BASH_REMATCH[1]}
  bracket=${BASH_REMATCH[2]}
  target=${BASH_REMATCH[3]}
  from=${file#"$src"/}
  from=${from%%/*}
  to=${target%%/*}
  # Angle brackets name the system's headers, unless the path starts with
  # one of the tree's own folders.
  if [[ $bracket == "<" ]] && [[ $target != */* || ! -d $src/$to ]]; then
    continue
  fi
  includes=$((includes + 1))
  if [[ $file == "$src/$from" ]]; then
    fault "$where: $shown: a file outside the folders has no floor"
    continue
  fi
  if [[ $from != "$shared" && -z ${floor[$from]+set} ]]; then
    fault "$where: $shown: folder $from/ has no floor in scripts/check_floors.sh"
    continue
  fi
  if [[ $target != */* ]]; then
    fault "$where: $shown: an include names its folder"
    continue
  fi
  [[ $to == "$from" ]] && continue
  if [[ $from == "$shared" ]]; then
    fault "$where: $shown: $shared/ includes only the standard library"
    continue
  fi
  [[ $to == "$shared" ]] && continue
  if [[ -z ${floor[$to]+set} ]]; then
    fault "$where: $shown: folder $to/ has no floor in scripts/check_floors.sh"
    continue
  fi
  if ((floor[$to] < floor[$from])); then continue; fi
  if ((floor[$to] == floor[$from] && floor[$from] == sibling_floor)); then
    [[ -n ${edge[$from $to]+set} ]] || edge[$from $to]="$where: $shown"
    continue
  fi
  if ((floor[$to] == floor[$from])); then
    fault "$where: $shown: $from/ and $to/ share floor ${floor[$from]}, where no folder includes another"
  else
    fault "$where: $shown: climbs from $from/ (floor ${floor[$from]}) to $to/ (floor ${floor[$to]})"
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
  --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$src" | sort -t: -k1,1 -k2,2n)

# Sibling folders: a cycle of any length is a fault, named with the includes
# that close it.
declare -A state=() # unset: not seen; 1: on the path; 2: done
path=()
report_cycle() {
  local to=$1 i j=0 names=""
  while [[ ${path[j]} != "$to" ]]; do j=$((j + 1)); done
  for ((i = j; i < ${#path[@]}; i++)); do names+="${path[i]}/ -> "; done
  fault "folder cycle: $names$to/"
  for ((i = j; i < ${#path[@]}; i++)); do
    local next=$to
    ((i + 1 < ${#path[@]})) && next=${path[i + 1]}
    echo "  ${edge[${path[i]} $next]}"
  done
}
visit() {
  local at=$1 key next
  state[$at]=1
  path+=("$at")
  for key in "${edges[@]}"; do
    [[ ${key%% *} == "$at" ]] || continue
    next=${key#* }
    if [[ ${state[$next]:-} == 1 ]]; then
      report_cycle "$next"
    elif [[ -z ${state[$next]:-} ]]; then
      visit "$next"
    fi
  done
  unset 'path[${#path[@]}-1]'
  state[$at]=2
}
# In the order of the names, so that a cycle is told the same way each time.
edges=()
if ((${#edge[@]} > 0)); then mapfile -t edges < <(printf '%s\n' "${!edge[@]}" | sort); fi
for key in "${edges[@]}"; do
  start=${key%% *}
  [[ -n ${state[$start]:-} ]] || visit "$start"
done

if ((faults > 0)); then
  echo "$faults against the floors ($includes includes read)"
  exit 1
fi
echo "every include follows the floors ($includes includes read)"
