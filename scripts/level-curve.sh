#!/usr/bin/env bash
# Fits the campaign's difficulty curve. The level drafter builds a board on one of several
# rungs of a ladder, from easy to hard (tools/levels/LevelDrafter.cpp: kLadder), and holds
# an aim for every level from 13 on: the share of games the player program wins at human
# skill and the share of shots it has left (fizz_level_drafter --aims). This script drafts
# every level on each rung in turn, builds the program, plays levels 13-130 with several
# seeds at human skill, and prints for each level the rung whose play came nearest its
# aim, as the rows of the drafter's kLevelRungs table; the measurements stay in --keep.
#   scripts/level-curve.sh [--build DIR] [--seeds A-B] [--rungs "0 1 2"] [--jobs N] [--keep DIR]
# It rewrites game/data/levels while it runs and drafts them back from the table at the end.
# Every rung with 16 seeds is some 19 000 games (about 20 minutes on 8 jobs); --rungs
# narrows it to the rungs around a level's own. Check the rungs it prints with the perfect
# player (scripts/level-report.sh) before taking them into the table.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
seeds=1-16
rungs=""
jobs=8
keep=""
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --rungs) rungs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "level-curve.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
drafter=$build/tools/levels/fizz_level_drafter
exe=$build/game/app/fizzpaw-land
cmake --build "$build" --target fizz_level_drafter fizzpaw-land >/dev/null
work=${keep:-$(mktemp -d)}
mkdir -p "$work"
restore() {
  "$drafter" game/data/levels 2>/dev/null
  cmake --build "$build" --target fizzpaw-land >/dev/null
  [ -n "$keep" ] || rm -rf "$work"
}
trap restore EXIT
"$drafter" --aims > "$work/aims"
if [ -z "$rungs" ]; then # every rung the drafter accepts
  r=0
  while "$drafter" "$work" --rung $r 2>/dev/null; do rungs="$rungs $r"; r=$((r + 1)); done
  rm -f "$work"/level*.txt
fi
for r in $rungs; do
  "$drafter" game/data/levels --rung "$r" 2>/dev/null
  cmake --build "$build" --target fizzpaw-land >/dev/null
  scripts/autoplay.sh --exe "$exe" --levels 13-130 --seeds "$seeds" --skill human --jobs "$jobs" |
    sed "s/^/rung=$r /" > "$work/rung$r"
  echo "rung $r played" >&2
done

# Nearest aim: |won - aim| + |spare - aim| / 2, a hundredth per rung away from the plain
# draft (rung 6) settling ties.
cat "$work"/rung* | awk -v aims="$work/aims" '
  BEGIN { while ((getline line < aims) > 0) { split(line, a, " "); win[a[1]] = a[2]; spare[a[1]] = a[3] } }
  { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    split(v["shots"], s, "/"); l = v["level"] + 0; r = v["rung"] + 0
    games[l, r]++; if (!(r in seen)) { seen[r] = 1; order[++rc] = r }
    if (v["result"] == "won") { won[l, r]++; left[l, r] += v["left"] / s[2] } }
  END {
    for (l = 13; l <= 130; l++) {
      best = -1
      for (i = 1; i <= rc; i++) {
        r = order[i]; if (!games[l, r]) continue
        w = won[l, r] / games[l, r]; sp = won[l, r] ? left[l, r] / won[l, r] : 0
        d = w - win[l]; e = sp - spare[l]; f = r - 6
        cost = (d < 0 ? -d : d) + (e < 0 ? -e : e) / 2 + (f < 0 ? -f : f) / 100
        if (best < 0 || cost < bestCost) { best = r; bestCost = cost; bw = w; bs = sp }
      }
      printf "%d rung %d won %.2f spare %.2f aim %.2f %.2f\n", l, best, bw, bs, win[l], spare[l]
    }
  }'
