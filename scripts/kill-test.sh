#!/usr/bin/env bash
# The kill test of the settings store: runs the game headless on a scripted run (level 1,
# seeded, twenty shots through to the out-of-shots dialog), kills it with SIGKILL at a
# random moment, restarts it on the same store, again and again. After every kill
# store_kill_check compares the store with the run's flush journal (--flush-log): SQLite's
# integrity check passes, the game opens the file (not moved aside, not in memory), and
# every value a finished flush committed, in this run or an earlier one, is there.
#
#   scripts/kill-test.sh [--build DIR] [--game BIN] [--check BIN] [--kills N] [--seed S]
#
# Defaults: build/, 100 kills, seed 1. Prints a summary; exit status 1 on the first failure.
set -euo pipefail
build=build game="" check="" kills=100 seed=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --check) check=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "kill-test: unknown option $1" >&2; exit 2 ;;
  esac
done
game=${game:-$build/game/app/fizzpaw-land}
check=${check:-$build/tests/engine_store/store_kill_check}
RANDOM=$seed

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data" model="$work/model"
mkdir -p "$data"
: >"$model"
# Twenty shots a few seconds apart across the board; each one scores and flushes.
for ((i = 0; i < 20; i++)); do
  f=$((120 + i * 150)) x=$((150 + (i % 7) * 30))
  echo "$f down $x 600"
  echo "$((f + 2)) up $x 600"
done >"$work/shots.txt"
run=("$game" --headless --level 1 --seed 7 --replay "$work/shots.txt" --frames 3400 --data-dir "$data")

# One whole run first: how long a run lasts, and that an unbroken one passes too.
t0=$(date +%s.%N)
"${run[@]}" --flush-log "$work/journal" >/dev/null 2>&1
t1=$(date +%s.%N)
"$check" "$data/settings.sqlite" "$work/journal" "$model" >/dev/null
length=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
flushes=$(grep -c '^done' "$work/journal" || true)

doubt=0 before=0 fresh=0
for ((k = 1; k <= kills; k++)); do
  # Every tenth run starts on no store at all, so kills also land while one is made.
  if ((k % 10 == 0)); then rm -rf "$data"/* && : >"$model" && fresh=$((fresh + 1)); fi
  delay=$(awk -v r=$RANDOM -v l="$length" 'BEGIN { printf "%.3f", (r / 32768.0) * l }')
  # (A run killed before it opens its journal must not be judged by the last one's.)
  rm -f "$work/journal"
  "${run[@]}" --flush-log "$work/journal" >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! out=$("$check" "$data/settings.sqlite" "$work/journal" "$model"); then
    echo "kill-test: kill $k after $delay s: $out" >&2
    cp "$work/journal" "$data/" 2>/dev/null || true
    echo "kill-test: the store and journal are kept in $data.kept" >&2
    cp -r "$data" "$data.kept" && trap - EXIT
    exit 1
  fi
  case "$out" in
    *"in doubt"*) doubt=$((doubt + 1)) ;;
    *"no store yet"*) before=$((before + 1)) ;;
  esac
done
echo "kill-test: $kills kills in a run of $length s with $flushes flushes: every store whole and opened, every committed value kept ($doubt killed during a flush, $before before the store existed, $fresh runs on a new store)"
