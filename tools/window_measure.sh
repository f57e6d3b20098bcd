#!/usr/bin/env bash
# Runs the built game in a real window under Xvfb with software OpenGL and measures what a
# player's machine pays: CPU (cores, from /proc/PID/stat) and peak memory (VmHWM) at the idle
# main menu, both over its pulses ("menu_pulse", the mean) and between them ("menu_still", the
# quietest tenth of quarter-second samples, when nothing on the menu moves), and while driving
# level 1 with the gas held. Screenshots of the menu, the credits panel, the endless-levels tab
# and level 1, and the game's terminal output, go to OUT_DIR.
#
#   tools/window_measure.sh [WIDTHxHEIGHT ...]     (default 1280x720 1024x768 1920x1080)
#   SECONDS_PER_PHASE=10 OUT_DIR=/tmp/drovetta-window BUILD_DIR=build
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
OUT_DIR="${OUT_DIR:-/tmp/drovetta-window}"
SECS="${SECONDS_PER_PHASE:-10}"
SIZES=("$@")
[ ${#SIZES[@]} -eq 0 ] && SIZES=(1280x720 1024x768 1920x1080)

PKGS="xvfb xdotool x11-apps imagemagick libgl1-mesa-dri"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
[ -x "$BUILD_DIR/drovetta" ] || { echo "no $BUILD_DIR/drovetta: build first (tools/setup.sh)" >&2; exit 1; }
mkdir -p "$OUT_DIR"
CONVERT=/usr/bin/convert
GPID=""; XPID=""
cleanup() { for p in $GPID $XPID; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

TCK=$(getconf CLK_TCK)
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
peak_mib() { awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }
# Cores used over SECS seconds, sampled in quarter seconds: prints the mean and the mean of the
# quietest tenth of the samples (the menu between its pulses, when nothing on it moves).
measure_slices() {
  local pid=$1 n i t0 t1 w0 w1 out=""
  n=$(awk -v s="$SECS" 'BEGIN {print int(s * 4)}')
  for ((i = 0; i < n; i++)); do
    t0=$(cpu_ticks "$pid"); w0=$(date +%s.%N)
    sleep 0.25
    t1=$(cpu_ticks "$pid"); w1=$(date +%s.%N)
    out="$out $(awk -v a="$t0" -v b="$t1" -v s="$w0" -v e="$w1" -v k="$TCK" 'BEGIN {printf "%.4f", (b - a) / k / (e - s)}')"
  done
  echo $out | tr ' ' '\n' | sort -n | awk '{v[NR] = $1; s += $1} END {q = int(NR / 10); if (q < 3) q = 3;
    for (i = 1; i <= q; i++) t += v[i]; printf "%.3f %.3f", s / NR, t / q}'
}
# Cores used over SECS seconds.
measure() {
  local pid=$1 t0 t1 w0 w1
  t0=$(cpu_ticks "$pid"); w0=$(date +%s.%N)
  sleep "$SECS"
  t1=$(cpu_ticks "$pid"); w1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" -v s="$w0" -v e="$w1" -v k="$TCK" 'BEGIN {printf "%.3f", (b - a) / k / (e - s)}'
}

printf '%-10s %-10s %12s %12s %12s %10s %10s\n' screen window menu_pulse menu_still level1_gas peak_menu peak_level
for size in "${SIZES[@]}"; do
  W=${size%x*}; H=${size#*x}
  DISP=":$((90 + RANDOM % 400))"
  Xvfb "$DISP" -noreset -screen 0 "${W}x${H}x24" -nolisten tcp >/dev/null 2>&1 &  # -noreset: see window_levels.py
  XPID=$!
  for _ in $(seq 50); do DISPLAY=$DISP xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 1
  data=$(mktemp -d)
  DISPLAY=$DISP LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy DROVETTA_DATA_DIR="$data" \
    "$BUILD_DIR/drovetta" >"$OUT_DIR/terminal-$size.txt" 2>&1 &
  GPID=$!
  export DISPLAY=$DISP
  WID=$(xdotool search --sync --name '^Drovetta$' | head -1)
  sleep 3
  eval "$(xdotool getwindowgeometry --shell "$WID")"  # WIDTH HEIGHT X Y
  GW=$WIDTH; GH=$HEIGHT
  # Stage point (800 x 450, top-left, show-all) to window pixels.
  scale=$(awk -v w="$GW" -v h="$GH" 'BEGIN {s = w / 800; if (h / 450 < s) s = h / 450; print s}')
  at() { xdotool mousemove --window "$WID" "$(awk -v v="$1" -v s="$scale" 'BEGIN {printf "%d", v * s}')" \
           "$(awk -v v="$2" -v s="$scale" 'BEGIN {printf "%d", v * s}')"; }
  click() { at "$1" "$2"; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; }
  shot() { xwd -root -silent | "$CONVERT" xwd:- "$OUT_DIR/$1-$size.png"; }

  read -r menu_pulse menu_still <<<"$(measure_slices "$GPID")"
  shot menu
  peak_menu=$(peak_mib "$GPID")
  click 740 18; sleep 1; shot credits; click 740 18; sleep 0.5
  click 300 410; sleep 1.5; shot endless       # the endless-levels tab
  click 100 410; sleep 1                       # back to the level buttons
  at 670 285; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 2   # START: level 1
  at 720 424; xdotool mousedown 1; sleep 1     # gas held
  level=$(measure "$GPID")
  shot level1
  xdotool mouseup 1
  peak_level=$(peak_mib "$GPID")
  printf '%-10s %-10s %12s %12s %12s %10s %10s\n' "$size" "${GW}x${GH}" "$menu_pulse" "$menu_still" "$level" \
    "${peak_menu}MiB" "${peak_level}MiB"
  kill "$GPID" 2>/dev/null; wait "$GPID" 2>/dev/null || true
  kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null || true
  rm -rf "$data"
  unset DISPLAY
done
echo "cores of CPU per phase (${SECS}s each); screenshots and terminal output in $OUT_DIR"
