#!/usr/bin/env bash
# CPU seconds per wall second of the running render demo (or any program given after
# --), on a static scene, one ball in flight and thirty balls turning, under Xvfb with SDL's software renderer
# presenting without GL. Usage:
#   bench/render/cpu_per_wall.sh <build-dir> [seconds]
#   bench/render/cpu_per_wall.sh <build-dir> [seconds] -- <program> [args]
set -euo pipefail
# Run the whole script inside one Xvfb so the measured pid is the program itself.
if [ -z "${FIZZ_IN_XVFB:-}" ]; then
  FIZZ_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x1024x24" "$0" "$@"
fi
build=${1:?build directory}
secs=${2:-10}
shift $(( $# >= 2 ? 2 : 1 ))
custom=()
if [ "${1:-}" = "--" ]; then shift; custom=("$@"); fi
hz=$(getconf CLK_TCK)

measure() {
  # Starts the program, waits a second for start-up, then samples utime + stime.
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 1
  local t0 c0 t1 c1
  t0=$(date +%s.%N)
  c0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$secs"
  t1=$(date +%s.%N)
  c1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
    'BEGIN { cpu = (c1 - c0) / hz; wall = t1 - t0; printf "%.4f CPU s per wall s (%.1f %% of a core), %.3f ms CPU per 1/60 s frame\n", cpu / wall, 100 * cpu / wall, 1000 * cpu / wall / 60 }'
}

export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
if [ ${#custom[@]} -gt 0 ]; then
  echo -n "custom: "; measure "${custom[@]}"
else
  demo="$build/bench/render/render-demo"
  data=$(mktemp -d)
  for scene in static flight animated; do
    echo -n "$scene: "
    measure "$demo" --scene "$scene" --data-dir "$data" --resources "$build/resources"
  done
  rm -rf "$data"
fi
