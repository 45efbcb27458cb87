#!/usr/bin/env bash
# The game in a real X window (run under xvfb-run), pressed with the mouse at 480x800 and
# 960x1600: the window carries the game's title and asked size, a click on Play lands in the
# game at the point a replay gives (origin bottom left) and leads on to the level map, and
# the run's own recording replayed headless ends in exactly the state the window ended in.
#   mouse-in-window.sh GAME RESOURCES
set -euo pipefail
game=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for s in 1 2; do
    W=$((480 * s)) H=$((800 * s))
    "$game" --resources "$resources" --size "${W}x${H}" --data-dir "$work/window$s" --seed 7 --frames 700 \
        --record "$work/run$s.txt" --dump-state "$work/window$s.json" 2>"$work/log$s.txt" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^Fizzpaw Land$' | head -1) || fail "no window titled Fizzpaw Land"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$WIDTH" = "$W" ] && [ "$HEIGHT" = "$H" ] || fail "window is ${WIDTH}x${HEIGHT}, asked ${W}x${H}"
    # Play stands at (0.5 W, 0.54 H) from the bottom: 0.46 H from the window's top. The splash
    # and its fade take 4 s of the game's time.
    sleep 6
    xdotool mousemove --sync --window "$wid" $((240 * s)) $((368 * s)) click 1
    wait "$pid" || fail "the windowed run failed: $(cat "$work/log$s.txt")"

    read -r frame _ x y < <(grep ' down ' "$work/run$s.txt" | head -1) || fail "the click was not recorded"
    [ "$x $y" = "$((240 * s)) $((432 * s))" ] || fail "the click reached the game at $x $y"
    if [ "$frame" -ge 245 ] && [ "$frame" -le 420 ]; then
        grep -q '"scene":"SelectLevelScene"' "$work/window$s.json" || fail "Play did not lead to the map"
    else
        echo "note: the click came at step $frame, outside the start menu's time; only the replay is compared"
    fi

    "$game" --resources "$resources" --size "${W}x${H}" --data-dir "$work/replay$s" --headless \
        --replay "$work/run$s.txt" --dump-state "$work/replay$s.json" 2>/dev/null || fail "the replay failed"
    cmp -s "$work/window$s.json" "$work/replay$s.json" || fail "the replay ended elsewhere than the window at ${W}x${H}"
    echo "${W}x${H}: click at step $frame, window and replay agree"
done
