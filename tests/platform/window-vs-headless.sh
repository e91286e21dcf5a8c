#!/usr/bin/env bash
# Runs the showcase in a real window under a virtual X display and headless, with the same seed,
# frame size and frame count on the fixed clock, and compares the pixels:
#   - the window's own shot (its screen target) against the headless shot: exactly equal;
#   - a screenshot of the X display, cut to the window, against the headless shot: what the
#     window really shows, within a small tolerance.
# Usage: window-vs-headless.sh FESTORIA [WORKDIR]. Exits 77 (skipped) when the X tools are missing.
set -euo pipefail

festoria=$(realpath "$1")
workdir=${2:-$(mktemp -d)}
mkdir -p "$workdir"
frame=540x960
frames=50
seed=7
# Peak channel error (of 255) and share of pixels off by more than 1% that still pass.
max_peak_error=3
max_differing_share=0.001

# Inside the virtual display: open the window, wait for the held frame, grab the screen.
if [ "${INSIDE_DISPLAY:-}" = 1 ]; then
    # Under the leak checker, the display libraries SDL loads (D-Bus, the GL driver) leave a few
    # allocations at exit that are not ours; memory errors are still caught.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" "$festoria" --window "$frame" --fixed-clock --seed "$seed" --frames "$frames" --hold \
        --shot "$workdir/window-own.png" 2>"$workdir/window.log" &
    pid=$!
    for _ in $(seq 600); do
        grep -q "holding frame" "$workdir/window.log" && break
        kill -0 "$pid" 2>/dev/null || { cat "$workdir/window.log" >&2; exit 1; }
        sleep 0.1
    done
    grep -q "holding frame" "$workdir/window.log" || { echo "the window never reached frame $frames" >&2; kill "$pid"; exit 1; }
    geometry=$(xwininfo -name Festoria)
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    w=$(awk '/Width:/ {print $2}' <<<"$geometry")
    h=$(awk '/Height:/ {print $2}' <<<"$geometry")
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$workdir/window-screen.png"
    kill "$pid"
    wait "$pid"
    exit 0
fi

for tool in xvfb-run xwininfo import compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

"$festoria" --headless --frame "$frame" --seed "$seed" --frames "$frames" --shot "$workdir/headless.png" --log-level warning
INSIDE_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$festoria" "$workdir"

# compare prints its measure on stderr and exits 1 when the pictures differ at all.
measure() { compare -metric "$1" ${3:+-fuzz "$3"} "$workdir/headless.png" "$2" null: 2>&1 || true; }
own_differing=$(measure AE "$workdir/window-own.png")
screen_size=$(identify -format "%wx%h" "$workdir/window-screen.png")
# PAE prints "absolute (normalised)"; the normalised peak times 255 is the channel error.
screen_peak=$(measure PAE "$workdir/window-screen.png" | sed 's/.*(\(.*\))/\1/' | awk '{ printf "%.0f", $1 * 255 }')
screen_differing=$(measure AE "$workdir/window-screen.png" 1%)
pixels=$(( ${frame%x*} * ${frame#*x} ))
echo "window's own shot vs headless: $own_differing pixels differ"
echo "window on screen ($screen_size) vs headless ($frame): peak channel error $screen_peak/255," \
     "$screen_differing of $pixels pixels off by more than 1%"

status=0
[ "$own_differing" = 0 ] || { echo "FAIL: the window drew another frame than the headless run"; status=1; }
[ "$screen_size" = "$frame" ] || { echo "FAIL: the window shows $screen_size, not $frame"; status=1; }
[ "$screen_peak" -le "$max_peak_error" ] ||
    { echo "FAIL: peak error above $max_peak_error of 255"; status=1; }
awk -v d="$screen_differing" -v n="$pixels" -v s="$max_differing_share" 'BEGIN { exit !(d <= n * s) }' ||
    { echo "FAIL: too many pixels differ"; status=1; }
[ $status = 0 ] && echo "PASS: the window shows the headless frame"
exit $status
