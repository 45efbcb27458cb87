#!/usr/bin/env bash
# The game beside a peer bubble shooter (Debian's frozen-bubble, started with --solo),
# both in windows on one Xvfb, both measured from outside only: CPU seconds per wall
# second in interleaved windows (level play, and the start menu), peak memory (VmHWM)
# in play, and the time from exec until the picture looks like the one it settles on
# (screen-poll, the same measure for both). Prints each figure and the game/peer ratio.
# Beside level play and the start menu it measures the game's other scenes, each reached
# by a replay of bench/peer/scenes (a window keeps running after the replay's last tap):
# the level map, the map with its prize wheel, start dialog, shop or daily missions open,
# level play's pause dialog, the save-me offer, the fail and the success dialog, the rate
# dialog over a success dialog, challenge play and its pause dialog, the loading screen and
# the start menu's quit question. FIZZ_SCENES names the extra ones to measure (default all:
# map,wheel,start-dialog,shop,daily,pause,save-me,fail,success,rate,challenge,
# challenge-pause,loading,exit; "none" for just the two).
#
#   bench/peer/side_by_side.sh <build-dir> [seconds-per-window] [rounds]
#
# The peer is installed here with apt-get when it is missing (root or sudo); never by CI
# or install-deps. Without it only the game's own figures are printed.
set -euo pipefail
if [ -z "${FIZZ_IN_XVFB:-}" ]; then
  FIZZ_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x1024x24" "$0" "$@"
fi
build=$(cd "${1:?build directory}" && pwd)
secs=${2:-20}
rounds=${3:-3}
game="$build/game/app/fizzpaw-land"
poll="$build/bench/peer/screen-poll"
peer=/usr/games/frozen-bubble
hz=$(getconf CLK_TCK)
export SDL_AUDIODRIVER=dummy

if [ ! -x "$peer" ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "installing the peer (frozen-bubble) ..." >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends frozen-bubble >/dev/null 2>&1 ||
    echo "the peer cannot be installed here: the game's figures only" >&2
fi
have_peer=0; [ -x "$peer" ] && have_peer=1

data=$(mktemp -d); home=$(mktemp -d)
trap 'rm -rf "$data" "$home"' EXIT

# measure <delay> program [args]: prints "<cpu-s per wall-s> <VmHWM kB>" for the program
# run for $secs (or $window when set) after <delay> seconds of start.
measure() {
  local delay=$1; shift
  local span=${window:-$secs}
  HOME="$home" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$delay"
  local c0 c1 t0 t1 hwm
  c0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t0=$(date +%s.%N)
  sleep "$span"
  c1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t1=$(date +%s.%N)
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$hz" -v h="$hwm" \
    'BEGIN { printf "%.4f %d\n", (c1 - c0) / hz / (t1 - t0), h }'
}

# Both run without sound: the peer is started with --no-sound, so the game is started with
# its --no-sound too (no audio device, no music decoded; a plain start plays both).
game_play=("$game" --level 1 --seed 7 --no-sound --data-dir "$data")
game_menu=("$game" --no-sound --data-dir "$data")
peer_play=("$peer" --solo --no-sound --no-fullscreen)
replays=$(cd "$(dirname "$0")/scenes" && pwd)

# The extra scenes: name, label, seconds until it stands, the game's arguments, and the
# seconds it stands for when fewer than a window's.
declare -A scene_label scene_delay scene_args scene_secs
add_scene() { scene_label[$1]=$2; scene_delay[$1]=$3; scene_args[$1]=$4; scene_secs[$1]=${5:-$secs}; }
# A run that replays taps goes on after the last one (--frames far beyond it).
after="--frames 1000000"
add_scene map "level map" 12 "--seed 5 $after --replay $replays/map.txt"
add_scene wheel "map, prize wheel open" 10 "--seed 5 $after --replay $replays/wheel.txt"
add_scene start-dialog "map, start dialog open" 13 "--seed 5 $after --replay $replays/start-dialog.txt"
add_scene shop "map, shop open" 13 "--seed 5 $after --replay $replays/shop.txt"
add_scene daily "map, daily missions open" 14 "--seed 5 $after --replay $replays/daily.txt"
add_scene pause "level play, pause dialog" 5 "--level 1 --seed 7 $after --replay $replays/pause.txt"
add_scene save-me "level play, save-me offer" 36 "--level 13 --seed 4 $after --replay $replays/save-me.txt"
add_scene fail "level play, fail dialog" 40 "--level 13 --seed 4 $after --replay $replays/fail.txt"
add_scene success "level play, success dialog" 14 "--level 1 --seed 7 $after --replay $replays/success.txt"
add_scene rate "success dialog, rate dialog" 15 "--level 4 --seed 1 $after --replay $replays/rate.txt"
add_scene challenge "challenge play" 3 "--challenge --seed 5"
add_scene challenge-pause "challenge play, pause dialog" 11 "--challenge --seed 5 $after --replay $replays/challenge-pause.txt"
# (The loading screen stands for 2.5 s only.)
add_scene loading "loading screen" 5 "--seed 5 $after --replay $replays/loading.txt" 1.5
add_scene exit "start menu, quit question" 7 "$after --replay $replays/exit.txt"
extra=${FIZZ_SCENES:-map,wheel,start-dialog,shop,daily,pause,save-me,fail,success,rate,challenge,challenge-pause,loading,exit}
[ "$extra" = none ] && extra=""
IFS=, read -r -a extras <<<"$extra"
for e in "${extras[@]}"; do
  [ -n "${scene_label[$e]:-}" ] || { echo "unknown scene \"$e\" in FIZZ_SCENES" >&2; exit 2; }
done
declare -A scene_cpu

# Interleaved windows: game, peer, game, peer ... so load on the machine hits both alike.
declare -a gp=() pp=() gm=() gh=() ph=()
for ((r = 0; r < rounds; r++)); do
  read -r c h < <(measure 2 "${game_play[@]}"); gp+=("$c"); gh+=("$h")
  if [ $have_peer = 1 ]; then read -r c h < <(measure 2 "${peer_play[@]}"); pp+=("$c"); ph+=("$h"); fi
  # The start menu comes after the splash's 3.5 s and a fade of 0.5 s.
  read -r c h < <(measure 5 "${game_menu[@]}"); gm+=("$c")
  for e in "${extras[@]}"; do
    # shellcheck disable=SC2206 # the arguments are words without spaces
    args=(${scene_args[$e]})
    rm -rf "${data:?}"/* # each replay starts as a new player's first day
    read -r c h < <(window=${scene_secs[$e]} measure "${scene_delay[$e]}" "$game" --no-sound --data-dir "$data" "${args[@]}")
    scene_cpu[$e]="${scene_cpu[$e]:-} $c"
  done
done
mean() { printf '%s\n' "$@" | awk '{ s += $1; n++ } END { printf "%.4f", n ? s / n : 0 }'; }
peak() { printf '%s\n' "$@" | awk '{ if ($1 > m) m = $1 } END { printf "%.0f", m / 1024 }'; }
g=$(mean "${gp[@]}"); m=$(mean "${gm[@]}")
echo "game, level play:   $g CPU-s/s ($(awk -v c="$g" 'BEGIN { printf "%.3f", c * 1000 / 60 }') ms per 1/60 s), VmHWM $(peak "${gh[@]}") MB"
echo "game, start menu:   $m CPU-s/s"
if [ $have_peer = 1 ]; then
  p=$(mean "${pp[@]}")
  echo "peer, solo play:    $p CPU-s/s, VmHWM $(peak "${ph[@]}") MB"
  echo "ratio play (game/peer): $(awk -v a="$g" -v b="$p" 'BEGIN { printf "%.2f", a / b }')  start menu/peer play: $(awk -v a="$m" -v b="$p" 'BEGIN { printf "%.2f", a / b }')  memory: $(awk -v a="$(peak "${gh[@]}")" -v b="$(peak "${ph[@]}")" 'BEGIN { printf "%.2f", a / b }')"
fi
for e in "${extras[@]}"; do
  # shellcheck disable=SC2086 # one figure per round
  c=$(mean ${scene_cpu[$e]})
  line=$(printf 'game, %-30s %s CPU-s/s' "${scene_label[$e]}:" "$c")
  [ $have_peer = 1 ] && line="$line, game/peer play: $(awk -v a="$c" -v b="$p" 'BEGIN { printf "%.2f", a / b }')"
  echo "$line"
done
if [ -x "$poll" ]; then
  # Each start is polled $rounds times on a fresh store; the medians are printed.
  median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] }'; }
  declare -a gf=() gs=() lf=() ls=() pf=() ps=()
  for ((r = 0; r < rounds; r++)); do
    rm -rf "${data:?}"/*
    read -r _ f _ t < <("$poll" --seconds 7 -- "${game_menu[@]}"); gf+=("$f"); gs+=("$t")
    read -r _ f _ t < <("$poll" --seconds 5 -- "${game_play[@]}"); lf+=("$f"); ls+=("$t")
    if [ $have_peer = 1 ]; then
      read -r _ f _ t < <(HOME="$home" "$poll" --seconds 6 -- "${peer_play[@]}"); pf+=("$f"); ps+=("$t")
    fi
  done
  # The splash stands for 3.5 s and fades into the start menu in 0.5 s: 4.0 s of the
  # start menu's time are the design's, the rest is the program's own.
  own=$(awk -v s="$(median "${gs[@]}")" 'BEGIN { printf "%.3f", s - 4.0 }')
  echo "game start: first screen (splash) $(median "${gf[@]}") s; start menu settled $(median "${gs[@]}") s (4.0 s splash and fade + $own s own)"
  echo "game start with --level 1: first picture $(median "${lf[@]}") s; level play settled $(median "${ls[@]}") s (after the board's slide-in)"
  if [ $have_peer = 1 ]; then
    p=$(median "${ps[@]}")
    echo "peer start: first picture $(median "${pf[@]}") s; board settled $p s"
    echo "ratio start (game first screen/peer board): $(awk -v a="$(median "${gf[@]}")" -v b="$p" 'BEGIN { printf "%.2f", a / b }')  (game own start-menu time/peer board): $(awk -v a="$own" -v b="$p" 'BEGIN { printf "%.2f", a / b }')"
  fi
fi
