#!/usr/bin/env bash
# DISPLAY names an X display that is not there: the game says which, on one line, and exits with 1.
# usage: missing_display.sh BUILD/drovetta
set -u
game=$1
n=77
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$n" DROVETTA_DATA_DIR="$data" timeout 10 "$game" 2>&1)
rc=$?
expected="drovetta: cannot open display :$n; the game needs a display"
[ "$rc" -eq 1 ] && [ "$out" = "$expected" ] && exit 0
echo "exit code $rc, expected 1; it said:"
echo "$out"
echo "expected only: $expected"
exit 1
