#!/usr/bin/env bash
# Makes the README's picture of the sample level, docs/level.png, with the game's own screenshot flag, from the
# sample disc the build made (build/disc/game.iso):
#   tools/make_readme_picture.sh [GAME_PROGRAM]      (default: build/bin/game of this checkout)
# The game runs headless, so the picture is the same on every machine; it changes only with the game or its disc.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/bin/game}")
# The game's frame 150: the walker in the level, a few seconds after it faded in.
frame=150
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$game" --no-intro --headless --frames 400 --game-screenshot "$frame" >log.txt 2>&1) || {
  tail -n 5 "$work/log.txt" >&2
  echo "make_readme_picture: the game did not run to its frame $frame" >&2
  exit 1
}
mkdir -p docs
cp "$work/game-screenshot-$frame.png" docs/level.png
echo "docs/level.png: the game's frame $frame of the sample level"
