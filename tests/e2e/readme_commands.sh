#!/usr/bin/env bash
# Every command line of the README, in the README's order, run as a reader
# runs them: tabrook-run on one scratch copy of the sample lists, which each
# command finds as the ones before it left it; the build commands on this
# tree's build/release, installing into a scratch home. Each is checked for
# what the README says it does. A command line without a check here fails
# the test, so that a new one gets its check; the few that cannot run here
# are named with the reason.
#
#   bash readme_commands.sh BUILD_DIR     (the release build, build/release)
set -u
source "$(dirname "$0")/lib.sh"
BUILD="$(cd "${1:?usage: readme_commands.sh BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
e2e_setup "$BUILD/tabrook"

samples="$E2E_TMP/samples"
mkdir "$samples"
cp "$root"/samples/* "$samples"/
export HOME="$E2E_TMP/home"
mkdir "$HOME"
export PATH="$BUILD:$PATH"

# The build's own record of a real install is put back at the end.
release="$root/build/release"
saved="$E2E_TMP/saved"
mkdir "$saved"
for f in install_manifest.txt install_dirs.txt; do
  [ -e "$release/$f" ] && cp -p "$release/$f" "$saved/$f"
done
restore_records() {
  for f in install_manifest.txt install_dirs.txt; do
    rm -f "$release/$f"
    [ -e "$saved/$f" ] && cp -p "$saved/$f" "$release/$f"
  done
  e2e_cleanup
}
trap restore_records EXIT

# The command lines of the README's code blocks (indented by four blanks
# after a blank line or an HTML comment, or fenced), a line that ends in "|",
# "&&" or "\" joined with the next.
readme_lines() {
  awk '
    function out(line) {
      if (line == "") return
      if (line ~ /(\||&&|\\)[ \t]*$/) { pending = pending line " "; return }
      line = pending line; pending = ""
      gsub(/[ \t]+/, " ", line)
      print line
    }
    /^```/ { fenced = !fenced; after_block = 0; next }
    fenced { out($0); next }
    /^(    |\t)/ && (after_block || in_code) {
      in_code = 1; sub(/^(    |\t)/, ""); out($0); next
    }
    { in_code = 0; after_block = ($0 ~ /^[ \t]*$/ || $0 ~ /^<!--.*-->[ \t]*$/) }
  ' "$root/README.md"
}

out="$E2E_TMP/out"
err="$E2E_TMP/err"
# run_in DIR LINE: the line in bash in DIR; fails unless it ends with 0.
run_in() {
  (cd "$1" && bash -c "$2") >"$out" 2>"$err" ||
    e2e_fail "'$2' ended with $?: $(tail -n 20 "$err")"
}

records() { wc -l <"$1" | tr -d ' '; }
listing() { (cd "$samples" && sha256sum -- *); }

checked=0
not_run=()
skip() {
  not_run+=("$1: $2")
  e2e_log "not run here: $2"
}

check_run_sh() {
  e2e_start_shell 80 25 xterm-256color
  e2e_command "cd $(printf '%q' "$root") && scripts/run.sh"
  # It builds the release first: at once when it is up to date.
  e2e_wait_for "T A B R O O K" 600 || e2e_fail "scripts/run.sh did not start the program"
  e2e_keys x
  e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu"
  e2e_keys Enter
  e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no picker"
  e2e_wait_for "clients.txt" || e2e_fail "the sample lists are not offered"
  e2e_wait_for "members.txt" || e2e_fail "members.txt is not offered"
  e2e_keys Enter
  e2e_wait_for "HEADER RECORD MENU" || e2e_fail "no header record menu"
  e2e_keys Enter
  e2e_wait_for "MAIN MENU" || e2e_fail "no main menu"
  e2e_keys Escape
  e2e_wait_for "Remain" || e2e_fail "no quit question"
  e2e_keys E
  e2e_wait_for "The scratch copy stays in " || e2e_fail "run.sh does not say where the copy is"
  local scratch
  scratch="$(e2e_screen | sed -n 's/^The scratch copy stays in \(.*\)$/\1/p' | tail -n 1)"
  case "$scratch" in
    /tmp/tabrook-samples.*) ;;
    *) e2e_fail "the scratch copy is not under /tmp: '$scratch'" ;;
  esac
  # Said before the full screen took over; back on the normal screen now.
  e2e_wait_for "in $scratch; your own files are not touched." ||
    e2e_fail "run.sh did not say what it starts on"
  [ "$(cd "$scratch" && sha256sum -- *)" = "$(cd "$root/samples" && sha256sum -- *)" ] ||
    e2e_fail "the scratch copy is not the samples"
  rm -rf "$scratch"
  e2e_stop_session
}

check_verify() {
  [ -e "$samples/clients.bku" ] && cmp -s "$samples/clients.bku" "$root/samples/clients.txt" ||
    e2e_fail "clients.bku is not the list as it was"
  [ "$(records "$samples/clients.txt")" = 14 ] && [ "$(records "$samples/clients.bad")" = 2 ] ||
    e2e_fail "verify kept $(records "$samples/clients.txt") records and moved $(records "$samples/clients.bad")"
  # Each bad record behind its reason code, the others kept in their order.
  sed -E 's/^[0-9]+,//' "$samples/clients.bad" >"$E2E_TMP/bad.records"
  grep -vxF -f "$E2E_TMP/bad.records" "$root/samples/clients.txt" | cmp -s - "$samples/clients.txt" ||
    e2e_fail "clients.txt is not the samples' list without its bad records"
}

check_phone_dry_run() {
  # The README says how many of how many records the layout changes.
  local said changed records
  said="$(tr -s ' \n' '  ' <"$root/README.md" | grep -oE '`Phone`: [0-9]+ of the [0-9]+ records' | head -n 1)"
  read -r changed records <<<"$(sed -E 's/.*: ([0-9]+) of the ([0-9]+) .*/\1 \2/' <<<"$said")"
  [ -n "$changed" ] || e2e_fail "the README does not say how many records the dry run changes"
  grep -q "Records Read $records, Records Changed $changed;" "$err" ||
    e2e_fail "the dry run does not tell $changed of $records records changed: $(cat "$err")"
  [ "$(listing)" = "$1" ] || e2e_fail "the dry run wrote something"
}

check_to_delimited() {
  [ "$(head -n 1 "$samples/members.txt")" = $'"ADAMS, KIM",OSLO FALLS,503 555 0111\r' ] ||
    e2e_fail "members.txt begins with $(head -n 1 "$samples/members.txt")"
  [ "$(records "$samples/members.txt")" = "$(records "$root/samples/members.txt")" ] ||
    e2e_fail "members.txt lost records"
}

check_installed() {
  local f
  for f in bin/tabrook bin/tabrook-run share/tabrook/TABROK.HLP share/man/man1/tabrook.1 \
    share/man/man1/tabrook-run.1; do
    [ -e "$HOME/.local/$f" ] || e2e_fail "the install did not put $f in ~/.local"
  done
  [ "$("$HOME/.local/bin/tabrook-run" --version)" = "$(tabrook-run --version)" ] ||
    e2e_fail "the installed tabrook-run is not this one"
}

mapfile -t lines < <(readme_lines)
[ ${#lines[@]} -gt 0 ] || e2e_fail "no command lines found in the README"
for line in "${lines[@]}"; do
  e2e_log "README: $line"
  case "$line" in
    "scripts/run.sh")
      check_run_sh ;;
    "scripts/test.sh")
      skip "$line" "the whole test suite, this test among it"; continue ;;
    "tabrook [OPTIONS]")
      skip "$line" "the synopsis of the command line"; continue ;;
    "tabrook-run verify clients.txt --backup")
      run_in "$samples" "$line"
      check_verify ;;
    "tabrook-run phone --settings clients --field 6 clients.txt --dry-run")
      before="$(listing)"
      run_in "$samples" "$line"
      check_phone_dry_run "$before" ;;
    "tabrook-run to-delimited --format members.FMT members.txt")
      run_in "$samples" "$line"
      check_to_delimited ;;
    "cp clients.txt clean.txt" | "head -n 1 clients.txt >clean.txt")
      run_in "$samples" "$line" ;;
    "tabrook-run filter --settings CLEAN.FLR clean.txt")
      run_in "$samples" "$line"
      [ "$(records "$samples/clean.txt")" = "$(records "$samples/clients.txt")" ] &&
        ! cmp -s "$samples/clean.txt" "$samples/clients.txt" || e2e_fail "the filter did not clean the list"
      cp "$samples/clean.txt" "$E2E_TMP/whole.txt" ;;
    "tail -n +2 clients.txt | parallel --pipe -k tabrook-run filter --settings CLEAN.FLR --fields 6 - >>clean.txt")
      run_in "$samples" "$line"
      cmp "$E2E_TMP/whole.txt" "$samples/clean.txt" ||
        e2e_fail "the list through GNU parallel differs from the whole-list run" ;;
    tabrook-run\ * | *"| tabrook-run "*)
      # Further examples: on the lists as the ones before left them, done.
      run_in "$samples" "$line" ;;
    "cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTABROOK_TESTS=OFF")
      run_in "$root" "$line" ;;
    'cmake --build build/release -j"$(nproc)"')
      run_in "$root" "$line"
      [ -x "$release/tabrook" ] && [ -x "$release/tabrook-run" ] || e2e_fail "no programs built" ;;
    "sudo cmake --install build/release"*"# or: --prefix ~/.local")
      # The README's choice for a user without root, into the scratch home.
      run_in "$root" "cmake --install build/release --prefix ~/.local"
      check_installed ;;
    "sudo cmake --build build/release --target uninstall")
      run_in "$root" "cmake --build build/release --target uninstall"
      [ -z "$(find "$HOME/.local" -mindepth 1)" ] ||
        e2e_fail "left in ~/.local: $(cd "$HOME/.local" && find . -mindepth 1)" ;;
    "cmake --build build/release --target package")
      run_in "$root" "$line"
      [ "$(cd "$release" && ls tabrook_*.deb | wc -l)" = 1 ] || e2e_fail "not one package made" ;;
    "sudo apt install ./build/release/tabrook_"*".deb" | "sudo apt remove tabrook")
      skip "$line" "changes the system: the test package_install does it as root, and undoes it"
      continue ;;
    bench/run.sh*)
      skip "$line" "a benchmark of minutes, not a test"; continue ;;
    *)
      e2e_fail "a command line of the README that this test has no check for: $line" ;;
  esac
  checked=$((checked + 1))
done

e2e_log "$checked command lines run and checked, ${#not_run[@]} not run:"
printf '  %s\n' "${not_run[@]}"
e2e_log "PASS"
