#!/usr/bin/env bash
# Makes sure the Debian packages for building, or for testing, are present.
#
#   scripts/deps.sh build [PACKAGE...]   a compiler, CMake and ncursesw
#   scripts/deps.sh test [PACKAGE...]    those and everything the tests call
#
# PACKAGEs are wanted besides. As root the missing ones are installed;
# otherwise they are named and we stop.
set -euo pipefail

build=(g++ cmake make libncurses-dev)
# Besides the build, the tests call: GoogleTest; tmux, the terminal of the
# end-to-end tests; man and groff on the man pages; ps; unshare, setpriv and
# mount for the real faults; clang and its runtime for the fuzzers;
# clang-format for the check of the sources' format; lintian and
# dpkg-shlibdeps on the Debian package; GNU parallel for the README's
# pipeline example.
tests=(libgtest-dev tmux procps man-db groff-base util-linux mount clang clang-format lintian
  dpkg-dev parallel)

case "${1:-}" in
  build) wanted=("${build[@]}") ;;
  test) wanted=("${build[@]}" "${tests[@]}") ;;
  *)
    echo "usage: scripts/deps.sh build|test [PACKAGE...]" >&2
    exit 2
    ;;
esac
shift
wanted+=("$@")

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

updated=0
install() {
  [ $# -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: $*" >&2
    echo "Install them with: sudo apt-get install $*" >&2
    exit 1
  fi
  echo "Installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  if [ $updated -eq 0 ]; then
    apt-get update -qq
    updated=1
  fi
  apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$@" >/dev/null
}

# The fuzzers link clang's own runtime, whose package carries the version of
# the clang that is installed: libclang-rt-N-dev (libclang-common-N-dev
# before clang 14).
clang_runtime() {
  local major
  major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
  [ -n "$major" ] || return 0
  if [ "$major" -ge 14 ] || apt-cache show "libclang-rt-$major-dev" >/dev/null 2>&1; then
    echo "libclang-rt-$major-dev"
  else
    echo "libclang-common-$major-dev"
  fi
}

mapfile -t missing < <(missing_of "${wanted[@]}")
install "${missing[@]}"
if [[ " ${wanted[*]} " == *" clang "* ]]; then
  runtime=$(clang_runtime)
  if [ -n "$runtime" ]; then
    mapfile -t missing < <(missing_of "$runtime")
    install "${missing[@]}"
  fi
fi
