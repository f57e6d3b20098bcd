#!/usr/bin/env bash
# Regenerates the game's sounds (assets/sounds/*.wav) and music (assets/muz1.mp3, assets/muz3.mp3).
# Needs lame for the music (apt-get install -y lame). GEN_AUDIO may point at a built gen-audio.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v lame >/dev/null || { echo "gen_audio.sh: lame is missing (apt-get install -y lame)" >&2; exit 1; }

BUILD_DIR="${BUILD_DIR:-build-audio}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

gen="${GEN_AUDIO:-}"
if [ -z "$gen" ]; then
  if cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null && cmake --build "$BUILD_DIR" --target gen-audio >/dev/null; then
    gen="$BUILD_DIR/gen-audio"
  else
    # The generator needs only the standard library, so a broken game build does not stop it.
    echo "gen_audio.sh: project build failed, compiling the generator on its own" >&2
    c++ -O2 -std=c++20 tools/gen_audio.cpp -o "$tmp/gen-audio"
    gen="$tmp/gen-audio"
  fi
fi

"$gen" . "$tmp"

# Modest constant bit rate: about 1 MB per piece.
lame --quiet --noreplaygain -b 112 -q 2 --tt "Drovetta - Level" "$tmp/muz1.wav" assets/muz1.mp3
lame --quiet --noreplaygain -b 112 -q 2 --tt "Drovetta - Menu" "$tmp/muz3.wav" assets/muz3.mp3
ls -l assets/muz1.mp3 assets/muz3.mp3
