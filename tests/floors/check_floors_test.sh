#!/usr/bin/env bash
# The floors check against a scratch copy of src/ with one wrong include
# planted in it at a time: the copy as it is passes, each plant makes the
# check fail and name the file, the line and the include.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/scripts/check_floors.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

cp -r "$root/src" "$scratch/src"
if ! out=$("$check" "$scratch/src"); then
  echo "FAIL: the unchanged copy of src/ does not pass"
  echo "$out"
  exit 1
fi

# case: FILE (in src/) | ITS LINES (\n between) | A TEXT THE REPORT MUST HOLD
cases=(
  'screen/planted.cpp|#include "control/program.h"|src/screen/planted.cpp:1: #include "control/program.h": climbs from screen/ (floor 1) to control/ (floor 5)'
  'lists/planted.h|#pragma once\n  #  include "settings/settings_file.h"|src/lists/planted.h:2: #  include "settings/settings_file.h": climbs'
  'platform/planted.cpp|#include <screen/menu.h>|src/platform/planted.cpp:1: #include <screen/menu.h>: climbs'
  'globals/planted.cpp|#include "platform/files.h"|src/globals/planted.cpp:1: #include "platform/files.h": globals/ includes only the standard library'
  'control/planted.cpp|#include "batch/batch_run.h"|src/control/planted.cpp:1: #include "batch/batch_run.h": control/ and batch/ share floor 5'
  'tools/planted.cpp|#include "planted.h"|src/tools/planted.cpp:1: #include "planted.h": an include names its folder'
  'tools/planted.cpp|#include "reports/report.h"|folder reports/ has no floor'
  'reports/planted.cpp|#include "screen/menu.h"|src/reports/planted.cpp:1: #include "screen/menu.h": folder reports/ has no floor'
  'tools/planted.cpp|#include "fields/planted.h"|folder cycle: fields/ -> tools/ -> fields/'
)
# The last case wants an include the other way round too.
cycle_partner='fields/planted_partner.cpp|#include "tools/planted.h"'

plant() {
  mkdir -p "$scratch/src/$(dirname "$1")"
  printf '%b\n' "$2" >"$scratch/src/$1"
}

for c in "${cases[@]}"; do
  IFS='|' read -r file lines want <<<"$c"
  plant "$file" "$lines"
  [[ $want == "folder cycle"* ]] && plant "${cycle_partner%%|*}" "${cycle_partner#*|}"
  out=$("$check" "$scratch/src")
  rc=$?
  if [[ $rc -ne 1 || $out != *"$want"* ]]; then
    echo "FAIL: $file with $lines: exit $rc, wanted a report holding: $want"
    echo "$out"
    failures=$((failures + 1))
  fi
  rm -rf "$scratch/src/$file" "$scratch/src/${cycle_partner%%|*}" "$scratch/src/reports"
done

# Includes that go down, into the same folder, into globals, and between
# sibling folders one way only, all pass.
plant tools/planted.cpp '#include "tools/help.h"\n#include "globals/globals.h"\n#include "convert/planted.h"\n#include <vector>\n#include <sys/stat.h>'
plant batch/planted.cpp '#include "lists/record_reader.h"\n#include "platform/files.h"'
if ! out=$("$check" "$scratch/src"); then
  echo "FAIL: includes that keep to the floors were refused"
  echo "$out"
  failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] && echo "floors check: every planted include found"
exit $((failures > 0))
