#!/usr/bin/env bash
# The player program over many games at once: every level of a range with every seed of a
# range, at one skill or both, one headless process per game spread over the cores. Prints
# the program's one line per game, sorted by skill, level and seed. --items lets the player
# program take up items (each game starts with its stock of the level's unlocked items).
#   scripts/autoplay.sh [--exe PROGRAM] [--levels A-B] [--seeds A-B] [--skill perfect|human|both]
#                       [--items] [--jobs N]
set -euo pipefail
exe=build/game/app/fizzpaw-land
levels=1-130
seeds=1-4
skill=perfect
jobs=$(nproc)
items=
while [ $# -gt 0 ]; do
  case $1 in
    --exe) exe=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --skill) skill=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --items) items=--items; shift ;;
    *) echo "autoplay.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
range() { # A-B or A
  local a=${1%-*} b=${1#*-}
  [[ $a =~ ^[0-9]+$ && $b =~ ^[0-9]+$ ]] || { echo "autoplay.sh: bad range $1" >&2; exit 2; }
  seq "$a" "$b"
}
case $skill in both) skills="perfect human" ;; perfect|human) skills=$skill ;;
  *) echo "autoplay.sh: bad skill $skill" >&2; exit 2 ;; esac
[ -x "$exe" ] || { echo "autoplay.sh: no program at $exe" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for s in $skills; do for l in $(range "$levels"); do for seed in $(range "$seeds"); do
  echo "$s $l $seed"
done; done; done > "$work/games"

# Each game keeps its settings in a folder of its own: a store has one owner at a time.
export exe work items
play() {
  local dir="$work/$1-$2-$3"
  mkdir -p "$dir"
  if ! "$exe" --headless --no-draw --autoplay --skill "$1" --level "$2" --seed "$3" --data-dir "$dir" $items \
      2>"$dir/err" | grep '^level='; then
    echo "level=$2 seed=$3 skill=$1 result=crashed${items:+ items=0}"
  fi
  rm -rf "$dir"
}
export -f play
xargs -P "$jobs" -L 1 bash -c 'play "$@"' _ < "$work/games" |
  sort -t' ' -k3,3 -k1.7n -k2.6n
