#!/usr/bin/env bash
# The level report: every level played by the player program with several seeds at both
# skills, without and with items (scripts/autoplay.sh), summed up as docs/level-report.md
# (a table per level) and docs/level-report.png (win rate and shots to spare against the level number).
#   scripts/level-report.sh [--exe PROGRAM] [--levels A-B] [--seeds A-B] [--jobs N]
# gnuplot draws the plot; the script installs it (gnuplot-nox) when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/game/app/fizzpaw-land
levels=1-130
seeds=1-4
jobs=8
while [ $# -gt 0 ]; do
  case $1 in
    --exe) exe=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "level-report.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
if ! command -v gnuplot >/dev/null; then
  SUDO=$([ "$(id -u)" = 0 ] || echo sudo)
  $SUDO apt-get install -y -qq --no-install-recommends gnuplot-nox >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
scripts/autoplay.sh --exe "$exe" --levels "$levels" --seeds "$seeds" --skill both --jobs "$jobs" > "$work/games"
scripts/autoplay.sh --exe "$exe" --levels "$levels" --seeds "$seeds" --skill both --jobs "$jobs" --items >> "$work/games"
took=$(( $(date +%s) - start ))

# One row per level: shots given, then per skill (perfect, human, perfect with items, human
# with items) the games won, the mean share of the shots left at the end of a won game, the
# games played and the games that neither won nor lost.
awk '
  { delete v
    for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    split(v["shots"], s, "/"); l = v["level"] + 0; k = v["skill"] (("items" in v) ? "+items" : "")
    given[l] = s[2]; games[l, k]++; if (l > top) top = l
    if (v["result"] == "won") { won[l, k]++; spare[l, k] += v["left"] / s[2] }
    else if (v["result"] != "lost") odd[l, k]++ }
  END {
    for (l = 1; l <= top; l++) {
      if (!given[l]) continue
      printf "%d %d", l, given[l]
      for (n = 1; n <= 4; n++) {
        k = n == 1 ? "perfect" : n == 2 ? "human" : n == 3 ? "perfect+items" : "human+items"
        w = won[l, k] + 0; g = games[l, k] + 0
        printf " %.3f %.3f %d %d", g ? w / g : 0, w ? spare[l, k] / w : 0, g, odd[l, k] + 0
      }
      printf "\n"
    }
  }' "$work/games" > "$work/rows"

# Ten-level bands: the mean of each column of the levels in the band, at the band's middle.
awk '{ b = int(($1 - 1) / 10); n[b]++; for (i = 3; i <= NF; i++) sum[b, i] += $i; if (b > top) top = b; nf = NF }
  END { for (b = 0; b <= top; b++) if (n[b]) {
          printf "%d %d %d", 10 * b + 1, 10 * b + n[b], 10 * b + (n[b] + 1) / 2
          for (i = 3; i <= nf; i++) printf " %.3f", sum[b, i] / n[b]
          printf "\n" } }' "$work/rows" > "$work/bands"
# The curve the levels were fitted to (the level drafter's aims), when the drafter is built.
drafter=$(dirname "$exe")/../../tools/levels/fizz_level_drafter
aims=""
if [ -x "$drafter" ] && "$drafter" --aims > "$work/aims" 2>/dev/null; then
  aims=", \"$work/aims\" using 1:2 with lines lw 1 lc rgb \"#999999\" title \"aim, human\""
fi

gnuplot <<GP
set terminal pngcairo size 1100,600 font ",10"
set output "docs/level-report.png"
set title "Player program over the levels ($seeds seeds each)"
set xlabel "level"; set ylabel "share"
set yrange [0:1.05]; set xrange [0:*]; set grid
set key outside bottom center horizontal
plot "$work/rows" using 1:3 with linespoints pt 7 ps 0.5 title "win rate, perfect", \
     "$work/rows" using 1:7 with linespoints pt 7 ps 0.5 title "win rate, human", \
     "$work/rows" using 1:4 with lines dt 2 title "shots to spare when won, perfect", \
     "$work/rows" using 1:8 with lines dt 2 title "shots to spare when won, human", \
     "$work/rows" using 1:11 with linespoints pt 6 ps 0.5 title "win rate, perfect with items", \
     "$work/rows" using 1:15 with linespoints pt 6 ps 0.5 title "win rate, human with items", \
     "$work/bands" using 3:8 with linespoints lw 3 pt 5 ps 0.8 title "win rate, human, mean of ten levels"$aims
GP

{
  echo "# Level report"
  echo
  echo "Every level played by the player program (\`--autoplay\`) with seeds $seeds at both skills,"
  echo "without items and with them (\`--items\`: each game starts with 3 of each item the level has"
  echo "unlocked). Regenerate with \`scripts/level-report.sh --seeds $seeds --jobs $jobs\` (it took ${took} s)."
  echo "*Won* is the share of games won; *spare* the mean share of the level's shots still left"
  echo "when a won game was decided; *other* counts games that neither won nor lost (stuck, crashed)."
  echo "The plot's thick line is the human win rate's mean over ten levels, the grey one the"
  echo "curve the levels were fitted to (\`fizz_level_drafter --aims\`, game/data/levels/README.md)."
  echo
  echo "![win rate and shots to spare against the level](level-report.png)"
  echo
  awk '{ pw += $3; ph += $7; piw += $11; hiw += $15; n++; if ($3 < 1) pl = pl " " $1; if ($7 < 1) hl = hl " " $1 }
    END { printf "Over %d levels: perfect wins %.1f%% of games, human %.1f%%; with items perfect %.1f%%, human %.1f%%.\n\n",
            n, 100 * pw / n, 100 * ph / n, 100 * piw / n, 100 * hiw / n
          printf "Levels the perfect bot did not always win:%s\n\n", pl == "" ? " none" : pl
          printf "Levels the human bot did not always win:%s\n\n", hl == "" ? " none" : hl }' "$work/rows"
  echo "By ten levels (the mean of the levels' shares):"
  echo
  echo "| levels | perfect won | perfect spare | human won | human spare | perfect, items: won | human, items: won |"
  echo "|---|---:|---:|---:|---:|---:|---:|"
  awk '{ printf "| %d-%d | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.0f%% |\n",
           $1, $2, 100 * $4, 100 * $5, 100 * $8, 100 * $9, 100 * $12, 100 * $16 }' "$work/bands"
  echo
  echo "| level | shots | perfect won | perfect spare | human won | human spare | perfect, items: won | spare | human, items: won | spare | other |"
  echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  awk '{ printf "| %d | %d | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %.0f%% | %d |\n",
           $1, $2, 100 * $3, 100 * $4, 100 * $7, 100 * $8, 100 * $11, 100 * $12, 100 * $15, 100 * $16,
           $6 + $10 + $14 + $18 }' "$work/rows"
} > docs/level-report.md
echo "level-report.sh: docs/level-report.md and docs/level-report.png from $(wc -l < "$work/games") games in ${took} s"
