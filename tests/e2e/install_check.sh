#!/usr/bin/env bash
# Installs the build into a temporary prefix as a user would, checks that
# every file is in its usual place and nothing else is there, starts the
# installed program by name from another directory (F1 shows the help file
# installed with it), then uninstalls: the prefix is empty again. A second
# round into a prefix that holds files of other programs leaves those and
# their directories alone.
#
#   bash install_check.sh path/to/tabrook BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
BUILD="$(cd "${2:?usage: install_check.sh path/to/tabrook BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
e2e_setup "${1:?usage: install_check.sh path/to/tabrook BUILD_DIR}"
command -v cmake >/dev/null || e2e_fail "no cmake"

# The build's own record of a real install is put back at the end.
saved="$E2E_TMP/saved"
mkdir "$saved"
for f in install_manifest.txt install_dirs.txt; do
  [ -e "$BUILD/$f" ] && cp -p "$BUILD/$f" "$saved/$f"
done
restore_records() {
  for f in install_manifest.txt install_dirs.txt; do
    rm -f "$BUILD/$f"
    [ -e "$saved/$f" ] && cp -p "$saved/$f" "$BUILD/$f"
  done
  e2e_cleanup
}
trap restore_records EXIT

# What the install must put in place, relative to the prefix.
expected="$E2E_TMP/expected"
{
  echo bin/tabrook
  echo share/tabrook/TABROK.HLP
  [ -x "$BUILD/tabrook-run" ] && echo bin/tabrook-run && echo share/bash-completion/completions/tabrook-run
  for page in "$root"/man/*.1; do
    [ -e "$page" ] && echo "share/man/man1/$(basename "$page")"
  done
} | sort >"$expected"
e2e_log "expected: $(tr '\n' ' ' <"$expected")"

files_under() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | sort); }

install_into() {
  cmake --install "$BUILD" --prefix "$1" >"$E2E_TMP/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
}
uninstall() {
  cmake --build "$BUILD" --target uninstall >"$E2E_TMP/uninstall.log" 2>&1 ||
    e2e_fail "uninstall failed: $(cat "$E2E_TMP/uninstall.log")"
}

# --- Round 1: a fresh prefix.
prefix="$E2E_TMP/prefix"
mkdir "$prefix"
install_into "$prefix"
diff -u "$expected" <(files_under "$prefix") || e2e_fail "installed files differ"
[ -x "$prefix/bin/tabrook" ] || e2e_fail "bin/tabrook is not executable"
if command -v man >/dev/null; then
  for page in "$prefix"/share/man/man1/*.1; do
    [ -e "$page" ] || continue
    MANPATH="$prefix/share/man" man -w "$(basename "$page" .1)" >/dev/null 2>&1 ||
      e2e_fail "man does not find $(basename "$page") under the prefix"
  done
fi

e2e_log "the installed program, started by name from another directory"
work="$E2E_TMP/work"
mkdir "$work"
printf 'Smith,John,Paris\r\n' >"$work/names.txt"
[ "$(PATH="$prefix/bin:/usr/bin:/bin" tabrook --version)" = "$(sed -n 's/^project(tabrook VERSION \([0-9.]*\).*/tabrook \1/p' "$root/CMakeLists.txt")" ] ||
  e2e_fail "tabrook --version from the prefix"
E2E_BIN="$prefix/bin/tabrook"
e2e_start_shell 80 25 xterm-256color PATH="$prefix/bin:$PATH"
e2e_command "cd $(printf '%q' "$work") && command -v tabrook"
e2e_wait_for "$prefix/bin/tabrook" || e2e_fail "tabrook is not found on the PATH"
e2e_command "tabrook /Q /R; echo \"[installed-exit:\$?]\""
e2e_pick_list
e2e_keys F1
e2e_wait_for "Help at Your Finger Tips" || e2e_fail "no help window"
e2e_wait_for "THE MAIN MENU" || e2e_fail "the installed help file is not read"
e2e_keys Escape
e2e_wait_gone "Help at Your Finger Tips" || e2e_fail "the help window stays"
e2e_keys Escape
e2e_wait_for "Remain" || e2e_fail "no quit question"
e2e_keys E
e2e_wait_for "[installed-exit:0]" || e2e_fail "the installed program did not end with 0"
e2e_stop_session

uninstall
left="$(cd "$prefix" && find . -mindepth 1)"
[ -z "$left" ] || e2e_fail "left behind after uninstall: $left"

# --- Round 2: a prefix that other programs use already.
e2e_log "a prefix shared with other programs"
shared="$E2E_TMP/shared"
mkdir -p "$shared/bin" "$shared/share/man/man1" "$shared/share/doc"
touch "$shared/bin/other" "$shared/share/man/man1/other.1" "$shared/share/doc/notes"
files_under "$shared" >"$E2E_TMP/foreign"
install_into "$shared"
diff -u <(sort "$expected" "$E2E_TMP/foreign") <(files_under "$shared") ||
  e2e_fail "installed files differ in the shared prefix"
install_into "$shared" # a second install over the first changes nothing
uninstall
diff -u "$E2E_TMP/foreign" <(files_under "$shared") || e2e_fail "uninstall touched other files"
[ -d "$shared/share/man/man1" ] && [ -d "$shared/bin" ] || e2e_fail "a directory of others went"
[ ! -e "$shared/share/tabrook" ] || e2e_fail "share/tabrook is left behind"

e2e_log "PASS"
