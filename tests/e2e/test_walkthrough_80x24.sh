#!/usr/bin/env bash
# The README's walk-through on the terminal size most terminal programs open
# with: every screen of it usable without the title row.
exec bash "$(dirname "$0")/test_walkthrough.sh" "${1:?usage: test_walkthrough_80x24.sh path/to/tabrook}" 24
