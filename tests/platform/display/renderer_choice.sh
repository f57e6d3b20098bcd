#!/usr/bin/env bash
# The game in a real window on Xvfb, whose OpenGL is Mesa's llvmpipe: left to itself it draws with
# SDL's software renderer onto the window surface, with no OpenGL in its process at all (the probe's
# child gone with it), and so when OpenGL does not start at all; asked for OpenGL, or when OpenGL
# names a GPU, it keeps OpenGL.
# usage: renderer_choice.sh BUILD/drovetta      (exit 77: skipped, Xvfb cannot start here)
set -u
game=$1
tmp=$(mktemp -d)
xpid="" gpid=""
cleanup() {
  [ -n "$gpid" ] && kill -KILL "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
skip() { echo "skipped: $1"; exit 77; }
command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || skip "no Xvfb or xwininfo"

# -displayfd: the first free display. -noreset: left to itself Xvfb starts afresh each time its
# last client goes, and a game connecting then (after its probe's child or an xwininfo) finds no X
# and runs on SDL's offscreen driver, unseen.
Xvfb -displayfd 3 -noreset -screen 0 1280x720x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 50); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$tmp/display" ] || skip "Xvfb did not start: $(tail -1 "$tmp/xvfb.log")"
display=":$(head -1 "$tmp/display")"

fails=0
failed=""
fail() { echo "FAIL ($what): $1"; failed=1; }
# check WHAT LINE GL [VAR=VALUE ...]: the game started with those variables shows its window, has
# said LINE (or no word about its renderer when LINE is empty), has OpenGL's driver loaded or not
# (GL yes/no), no child left, and ends cleanly when told to.
check() {
  what=$1 line=$2 gl=$3 failed=""
  shift 3
  mkdir -p "$tmp/data"
  env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER -u WAYLAND_DISPLAY DISPLAY="$display" SDL_AUDIODRIVER=dummy \
    LIBGL_ALWAYS_SOFTWARE=1 DROVETTA_DATA_DIR="$tmp/data" "$@" "$game" >"$tmp/game.log" 2>&1 &
  gpid=$!
  local shown=""
  for _ in $(seq 200); do
    DISPLAY=$display xwininfo -name Drovetta 2>/dev/null | grep -q IsViewable && { shown=1; break; }
    kill -0 "$gpid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$shown" ]; then
    fail "no window within 10 s"
  else
    local mapped=no
    grep -q -E 'libGL|libEGL|_dri\.so|libgallium' "/proc/$gpid/maps" && mapped=yes
    [ "$mapped" = "$gl" ] || fail "OpenGL's driver loaded: $mapped, expected $gl"
    [ -z "$(ps -o pid= --ppid "$gpid")" ] || fail "a child of the game is left: $(ps -o pid=,args= --ppid "$gpid")"
    kill -TERM "$gpid"
    for _ in $(seq 100); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.05; done
  fi
  kill -0 "$gpid" 2>/dev/null && { fail "still running"; kill -KILL "$gpid"; }
  wait "$gpid"
  local rc=$?
  gpid=""
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  if [ -n "$line" ]; then
    grep -q -F "Drovetta: $line; drawing with SDL's software renderer" "$tmp/game.log" || fail "no line \"$line\""
  else
    ! grep -q "drawing with SDL's software renderer" "$tmp/game.log" || fail "it said it draws in software"
  fi
  [ -n "$failed" ] && { sed 's/^/  game: /' "$tmp/game.log"; fails=$((fails + 1)); }
  rm -rf "$tmp/data"
}

check "llvmpipe" "OpenGL draws in software here" no
check "SDL_RENDER_DRIVER=opengl" "" yes SDL_RENDER_DRIVER=opengl
check "a GPU's name" "" yes force_gl_renderer="Mesa Intel(R) UHD Graphics 620 (KBL GT2)"
# An OpenGL that cannot start (its driver or its library missing) must not take the window with it.
check "no OpenGL driver" "OpenGL does not start here" no LIBGL_DRIVERS_PATH=/nonexistent
check "no OpenGL library" "OpenGL does not start here" no SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1
[ "$fails" -eq 0 ] && echo "renderer choice: all cases as expected on $display"
[ "$fails" -eq 0 ]
