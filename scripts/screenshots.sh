#!/usr/bin/env bash
# Takes the pictures of the windows of ZRT_ZEVE and keycopy that the user guide and the README
# show: the real windows, against two simulated controllers, on a virtual display. ZRT_ZEVE's
# windows are opened through their toolbar buttons; a button that has no window yet is skipped
# and named in the output.
#
#   scripts/screenshots.sh                                # writes docs/screenshots/*.png
#   scripts/screenshots.sh /tmp/pictures                  # another folder
#   scripts/screenshots.sh --size 1366x768 /tmp/laptop    # on a laptop's screen
#
# Each picture's line in the output gives the window's size. The screen is 1280x1024 unless
# --size gives another. ZRT_BUILD_DIR names another build folder than build/; ZRT_SIM_ARGS adds
# options to the simulator that ZRT_ZEVE talks to.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${ZRT_BUILD_DIR:-build}"
size=1280x1024
folder=docs/screenshots
while [ $# -gt 0 ]; do
    case "$1" in
    --size)
        [ $# -ge 2 ] || { echo "screenshots.sh: --size needs WIDTHxHEIGHT" >&2; exit 2; }
        size="$2"
        shift 2
        ;;
    --size=*)
        size="${1#--size=}"
        shift
        ;;
    -*)
        echo "usage: scripts/screenshots.sh [--size WIDTHxHEIGHT] [FOLDER]" >&2
        exit 2
        ;;
    *)
        folder="$1"
        shift
        ;;
    esac
done
if ! [[ "$size" =~ ^[1-9][0-9]{2,4}x[1-9][0-9]{2,4}$ ]]; then
    echo "screenshots.sh: the size \"$size\" is not WIDTHxHEIGHT (for example 1366x768)" >&2
    exit 2
fi
output="$(realpath -m "$folder")"

scripts/bootstrap.sh
cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target zrt-screenshots zrt-sim

# A short folder: the port path shows in the pictures.
work_dir="$(mktemp -d /tmp/zrtXXXX)"
sim_pids=()
stop_simulators() {
    for pid in "${sim_pids[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work_dir"
}
trap stop_simulators EXIT
trap 'exit 130' INT TERM

# Starts a simulator on the link $1 with the options that follow, and waits for its ready line.
start_simulator() {
    local link="$1"
    shift
    "$build_dir"/sim/zrt-sim --link "$link" "$@" >"$link.out" 2>"$link.err" &
    sim_pids+=($!)
    for _ in $(seq 100); do
        grep -q "^zrt-sim: ready on " "$link.out" 2>/dev/null && return 0
        kill -0 "${sim_pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "screenshots.sh: the simulator on $link did not start:" >&2
    cat "$link.err" >&2
    exit 1
}

# shellcheck disable=SC2086 # ZRT_SIM_ARGS is a list of options
start_simulator "$work_dir/ttyUSB0" --keys 12 ${ZRT_SIM_ARGS:-}
start_simulator "$work_dir/ttyUSB1" --sync rfid --keys 64

# The same look on every machine: Qt's own style, no desktop theme, a fixed screen.
export QT_QPA_PLATFORMTHEME="" QT_STYLE_OVERRIDE=Fusion
screen=(-s "-screen 0 ${size}x24")
mkdir -p "$output"
xvfb-run -a "${screen[@]}" "$build_dir"/tools/screenshots/zrt-screenshots \
    --port "$work_dir/ttyUSB0" --data-dir "$work_dir/data" --settings "$work_dir/settings.ini" \
    --output "$output"
xvfb-run -a "${screen[@]}" "$build_dir"/tools/screenshots/zrt-screenshots --program keycopy \
    --port "$work_dir/ttyUSB1" --output "$output"
echo "Pictures in $output"
