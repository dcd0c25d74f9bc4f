#!/usr/bin/env bash
# The Debian package installed as a user installs it, `apt install
# ./tabrook_VERSION_ARCH.deb`, which brings the packages it depends on;
# the programs, their man pages and the help file in place and working; then
# purged again, with any package that came with it: the system's packages
# and files are as they were. Runs as root only, and only on a system that
# has no tabrook of its own (otherwise 77: skipped).
#
#   bash install_deb.sh BUILD_DIR
set -u
source "$(dirname "$0")/../e2e/lib.sh"
BUILD="$(cd "${1:?usage: install_deb.sh BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
skip() {
  echo "SKIP: $*"
  exit 77
}

[ "$(id -u)" = 0 ] || skip "installing a package needs root"
command -v apt >/dev/null || skip "no apt on this system"
shopt -s nullglob
debs=("$BUILD"/tabrook_*.deb)
[ ${#debs[@]} -eq 1 ] || e2e_fail "not one package in $BUILD: ${debs[*]}"
deb="$(basename "${debs[0]}")"
version="$(sed -nE 's/^project\(tabrook VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")"

if dpkg-query -W -f='${db:Status-Abbrev}' tabrook 2>/dev/null | grep -q '^.[^n]'; then
  skip "a tabrook package is on this system already: left alone"
fi
mapfile -t files < <(dpkg-deb -c "$BUILD/$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
for f in "${files[@]}"; do
  [ ! -e "$f" ] && [ ! -L "$f" ] || skip "$f is on this system already: left alone"
done

packages() { dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' | sort; }
apt_() {
  DEBIAN_FRONTEND=noninteractive apt -y -q -o DPkg::Lock::Timeout=300 "$@" >>"$E2E_TMP/apt.log" 2>&1
}

e2e_setup "$BUILD/tabrook"
packages >"$E2E_TMP/before"
# Whatever happens below, what the install brought goes again.
brought=(tabrook)
undo() {
  if [ -n "${brought[*]}" ]; then
    apt_ purge "${brought[@]}" || echo "FAIL: could not purge ${brought[*]}" >&2
  fi
  e2e_cleanup
}
trap undo EXIT

e2e_log "apt install ./$deb"
(cd "$BUILD" && apt_ install "./$deb") || e2e_fail "apt install: $(tail -n 20 "$E2E_TMP/apt.log")"
packages >"$E2E_TMP/after"
mapfile -t brought < <(comm -13 <(cut -d' ' -f1 "$E2E_TMP/before" | sort) \
  <(cut -d' ' -f1 "$E2E_TMP/after" | sort) | sed 's/:.*//')
e2e_log "installed: ${brought[*]}"
dpkg-query -W -f='${db:Status-Abbrev}' tabrook | grep -q '^ii' || e2e_fail "tabrook is not installed"

[ "$(/usr/bin/tabrook --version)" = "tabrook $version" ] || e2e_fail "/usr/bin/tabrook --version"
/usr/bin/tabrook-run --version | grep -qF "$version" || e2e_fail "/usr/bin/tabrook-run --version"
for page in tabrook tabrook-run; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || e2e_fail "man -w $page: $(man -w "$page")"
  MANWIDTH=80 man "$page" 2>/dev/null | tr -s ' ' | grep -q "^ *$page - " || e2e_fail "man $page"
done

e2e_log "the installed program reads the installed help file"
E2E_BIN=/usr/bin/tabrook
e2e_make_list
e2e_start_shell 80 25 xterm-256color PATH=/usr/bin:/bin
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

e2e_log "apt purge ${brought[*]}"
apt_ purge "${brought[@]}" || e2e_fail "apt purge: $(tail -n 20 "$E2E_TMP/apt.log")"
brought=()
diff -u "$E2E_TMP/before" <(packages) || e2e_fail "the system's packages are not as they were"
for f in "${files[@]}" /usr/share/tabrook /usr/share/doc/tabrook; do
  [ ! -e "$f" ] || e2e_fail "$f is left after the purge"
done
e2e_log "PASS"
