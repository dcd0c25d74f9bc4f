#!/usr/bin/env bash
# Renders the pictures of the README from a real run: the program (release
# build) on a scratch copy of the sample lists in an 80x25 tmux pane, the
# pane captured with its colours and drawn as PNG into docs/.
#
#   scripts/screenshots.sh
#
# Not part of the tests. As root it installs the Debian packages it needs
# (python3-pil, fonts-dejavu-core); otherwise it names the missing ones.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" build tmux python3-pil fonts-dejavu-core

cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTABROOK_TESTS=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" >/dev/null
bin=$root/build/release/tabrook

work=$(mktemp -d "${TMPDIR:-/tmp}/tabrook-pictures.XXXXXX")
socket="tabrook-pictures-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$root"/samples/* "$work"/

wait_for() {
  local deadline=$((SECONDS + 10))
  until tmux_ capture-pane -p -t pictures | grep -qF -- "$1"; do
    [ $SECONDS -lt $deadline ] || { echo "timed out waiting for '$1'" >&2; tmux_ capture-pane -p -t pictures >&2; exit 1; }
    sleep 0.05
  done
}
keys() {
  local key
  for key in "$@"; do
    tmux_ send-keys -t pictures "$key"
    sleep 0.3 # each screen drops keys typed ahead of it
  done
}
picture() {
  sleep 0.3
  tmux_ capture-pane -e -N -p -t pictures >"$work/capture.txt"  # -N: trailing cells keep their colours
  /usr/bin/python3 "$root/scripts/ansi_to_png.py" "$work/capture.txt" "$root/docs/$1"
  echo "docs/$1"
}

mkdir -p "$root/docs"
tmux_ new-session -d -s pictures -x 80 -y 25 -c "$work" -- \
  env -i HOME="$work" PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 "$bin" /Q /C
wait_for "Pick New File Using Cursor Keys and Press Enter"
keys Enter
wait_for "Move To File Using Cursor Keys and Press Enter"
keys Enter
wait_for "HEADER RECORD MENU"
keys Enter
wait_for "MAIN MENU"
picture main-screen.png

# The list of members made delimited: the ruler with the field marks.
keys s
wait_for "Pick New File Using Cursor Keys and Press Enter"
keys Enter
wait_for "Move To File Using Cursor Keys and Press Enter"
keys m Enter
wait_for "FIRST RECORD IN FILE: members.txt"
keys Enter
wait_for "MAIN MENU"
keys t
wait_for "Translate Literally using ASCII values"
keys c
wait_for "Convert Comma Delimited to Fixed Field"
keys f
wait_for "Add Quotes Only When Needed"
keys Enter
wait_for "Divide Record into Fields"
keys F5
wait_for "members.FMT"
keys Enter
wait_for "►"
keys Enter # loading asks the quotes question again
wait_for "Divide Record into Fields"
keys F8
wait_for "Record: 2 "
picture operation-screen.png
