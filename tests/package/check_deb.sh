#!/usr/bin/env bash
# The Debian package of a release build: lintian finds no error in it; it is
# named and versioned after the project; it depends on the package of every
# library the programs load; it holds what `cmake --install` puts in place,
# under /usr with the man pages compressed, and the copyright and changelog,
# every file owned by root.
#
#   bash check_deb.sh BUILD_DIR
set -u
BUILD="$(cd "${1:?usage: check_deb.sh BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
tmp="$(mktemp -d "${TMPDIR:-/tmp}/tabrook-deb.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

shopt -s nullglob
debs=("$BUILD"/tabrook_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "not one package in $BUILD: ${debs[*]}"
deb="${debs[0]}"
version="$(sed -nE 's/^project\(tabrook VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")"
[ "$(basename "$deb")" = "tabrook_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is named $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = tabrook ] && [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  fail "control: $(dpkg-deb -f "$deb" Package Version)"

echo "--- lintian"
command -v lintian >/dev/null || fail "lintian is not installed"
lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges" | tee "$tmp/lintian"
[ "${PIPESTATUS[0]}" = 0 ] || fail "lintian: $(grep -c '^E:' "$tmp/lintian") errors"

echo "--- dependencies: $(dpkg-deb -f "$deb" Depends)"
depends="$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/^ *([^ (]+).*/\1/')"
for program in tabrook tabrook-run; do
  for lib in $(ldd "$BUILD/$program" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }'); do
    owner="$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$(readlink -f "$lib")" 2>/dev/null)" ||
      fail "no package holds $lib"
    owner="${owner%%:*}"
    grep -qx "$owner" <<<"$depends" || fail "$program loads $lib of $owner, which is not a dependency"
  done
done

echo "--- contents"
# What the install puts in place (into a scratch prefix, as one component:
# the build's record of the user's own install stays as it is).
cmake --install "$BUILD" --prefix "$tmp/stage/usr" --component Unspecified >"$tmp/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$tmp/install.log")"
{
  (cd "$tmp/stage" && find . -type f -o -type l) | sed -E 's|^\./|/|; s|(/share/man/man[1-9]/.*\.[1-9])$|\1.gz|'
  echo /usr/share/doc/tabrook/copyright
  echo /usr/share/doc/tabrook/changelog.gz
} | sort >"$tmp/expected"
dpkg-deb -c "$deb" >"$tmp/listing"
awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' "$tmp/listing" | sort >"$tmp/packed"
diff -u "$tmp/expected" "$tmp/packed" || fail "the package holds other files than the install"
[ -z "$(awk '$2 != "root/root"' "$tmp/listing")" ] || fail "files not owned by root: $(awk '$2 != "root/root"' "$tmp/listing")"
dpkg-deb -x "$deb" "$tmp/unpacked"
[ "$(gzip -dc "$tmp/unpacked/usr/share/doc/tabrook/changelog.gz" | head -n 1)" = \
  "tabrook ($version) unstable; urgency=medium" ] || fail "the changelog is not of version $version"
for page in "$tmp"/unpacked/usr/share/man/man1/*.gz; do
  cmp -s <(gzip -dc "$page") "$root/man/$(basename "$page" .gz)" || fail "$(basename "$page") differs"
done
cmp -s "$tmp/unpacked/usr/share/tabrook/TABROK.HLP" "$BUILD/TABROK.HLP" || fail "the help file differs"

echo "PASS"
