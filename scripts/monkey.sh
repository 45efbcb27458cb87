#!/usr/bin/env bash
# A monkey over the game: random taps, drags (some past the window's edge), back keys and
# trips to the background, replayed headless into level play of a spread of levels and
# into the menus from launch. Any crash, hang or sanitizer finding fails the run; meant
# for the sanitizer build, where each run is a few seconds. Beside them the player program
# plays four whole games, one of them with items.
#   scripts/monkey.sh PROGRAM [FRAMES]
set -euo pipefail
exe=${1:?usage: monkey.sh PROGRAM [FRAMES]}
frames=${2:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One replay of random input, the same for the same seed.
replay() {
  awk -v seed="$1" -v frames="$frames" 'BEGIN {
    srand(seed); f = 30
    while (f < frames - 10) {
      r = rand()
      if (r < 0.06) { print f, "back" }
      else if (r < 0.09) { print f, "background"; f += 1 + int(rand() * 20); print f, "foreground" }
      else {
        far = rand() < 0.15 ? 2000 : 0
        x = int(rand() * (480 + 2 * far)) - far; y = int(rand() * (800 + 2 * far)) - far
        print f, "down", x, y
        for (m = int(rand() * 4); m > 0; m--) {
          f += 1 + int(rand() * 4); x += int(rand() * 120) - 60; y += int(rand() * 120) - 60
          print f, "move", x, y
        }
        f += 1 + int(rand() * 3); print f, "up", x, y
      }
      f += 5 + int(rand() * 40)
    }
  }'
}

run() { # name, then the program's options
  local name=$1
  shift
  replay "$name" >"$work/$name.txt"
  mkdir -p "$work/$name"
  if ! timeout 300 "$exe" --headless --data-dir "$work/$name" --replay "$work/$name.txt" --frames "$frames" \
    "$@" >"$work/$name.log" 2>&1; then
    echo "monkey: $name failed ($*); its replay:" >&2
    cat "$work/$name.txt" "$work/$name.log" >&2
    return 1
  fi
}

# A whole game of the player program: it must reach its end dialog (won or lost, never
# stuck) without a fault.
bot() { # level, skill [--items]
  local name=bot$1-$2${3:-}
  mkdir -p "$work/$name"
  if ! timeout 300 "$exe" --headless --no-draw --autoplay --level "$1" --seed "$1" --skill "$2" ${3:-} \
    --data-dir "$work/$name" >"$work/$name.log" 2>&1 || ! grep -Eq '^level=.* result=(won|lost) ' "$work/$name.log"; then
    echo "monkey: the player program's game of level $1 ($2) failed:" >&2
    cat "$work/$name.log" >&2
    return 1
  fi
}

pids=()
for game in "6 perfect" "40 human" "113 human" "59 perfect --items"; do
  bot $game &
  pids+=($!)
done
for level in 1 8 15 29 43 57 71 88 101 130; do
  run "level$level" --level "$level" --seed "$level" &
  pids+=($!)
done
run menus --seed 3 &
pids+=($!)
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ $status -eq 0 ] && echo "monkey: ${#pids[@]} runs (four of them whole bot games), no fault"
exit $status
