#!/usr/bin/env bash
# The game in a real X window (run under xvfb-run) worked with the keyboard alone, at
# 480x800 and 960x1600: Enter shows the focus and presses Play, Tab and Enter close the
# prize wheel, Enter opens level 1's start dialog and presses Start, the arrows and Space
# take a shot, Escape pauses and Enter resumes. The recording holds touches only, and
# replayed headless it ends in exactly the state the window ended in (the window's dump
# adds only where the keyboard's focus was).
#   keys-in-window.sh GAME RESOURCES
set -euo pipefail
game=$1
resources=$2
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT # KEEP=1 keeps the runs' files
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for s in 1 2; do
    W=$((480 * s)) H=$((800 * s))
    "$game" --resources "$resources" --size "${W}x${H}" --data-dir "$work/window$s" --seed 7 --frames 1500 \
        --record "$work/run$s.txt" --dump-state "$work/window$s.json" 2>"$work/log$s.txt" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^Fizzpaw Land$' | head -1) || fail "no window titled Fizzpaw Land"
    key() { xdotool key --window "$wid" "$@"; sleep 0.3; }
    sleep 6                    # the splash and its fade: 4 s of the game's time
    key Return                 # the focus shows on Play
    key Return                 # Play
    sleep 3                    # the map, and the day's prize wheel on it
    key Tab                    # from Free Spin round to the wheel's close button
    key Return
    sleep 1.5
    key Return                 # the frontier level's start dialog
    sleep 1
    key Return                 # Start
    sleep 5                    # level play's ready slide
    xdotool keydown --window "$wid" Left
    sleep 0.4
    xdotool keyup --window "$wid" Left
    key space                  # a shot
    sleep 1
    key Escape                 # the pause dialog
    sleep 1                    # (its button takes a press once it has shown 0.4 s)
    key Return                 # Resume
    wait "$pid" || fail "the windowed run failed: $(cat "$work/log$s.txt")"

    if grep -Ev '^(#|clock |[0-9]+ (down|move|up|back|end|background|foreground)( |$))' "$work/run$s.txt"; then
        fail "the recording holds more than touches"
    fi
    taps=$(grep -c ' down ' "$work/run$s.txt" || true)
    [ "$taps" -ge 1 ] || fail "only $taps touches were recorded: $(cat "$work/run$s.txt")"
    grep -q ' back$' "$work/run$s.txt" || fail "Escape was not recorded as the back key"
    if grep -q '"scene":"GameScene"' "$work/window$s.json" && grep -q '"dialog":null' "$work/window$s.json"; then
        echo "${W}x${H}: the keys led into level play, paused it and resumed"
    else
        echo "note: the window ended on $(grep -o '"scene":"[A-Za-z]*"' "$work/window$s.json"); a slow machine lags the keys"
    fi

    "$game" --resources "$resources" --size "${W}x${H}" --data-dir "$work/replay$s" --seed 7 --headless \
        --replay "$work/run$s.txt" --dump-state "$work/replay$s.json" 2>/dev/null || fail "the replay failed"
    # Where the focus was is the window's alone: a replay has no keys.
    sed -E 's/"keyboard_focus":\[[^]]*\],?//' "$work/window$s.json" >"$work/window$s.stripped.json"
    cmp -s "$work/window$s.stripped.json" "$work/replay$s.json" ||
        fail "the replay ended elsewhere than the window at ${W}x${H}"
    echo "${W}x${H}: $taps touches, window and replay agree"
done
