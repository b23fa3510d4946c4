#!/usr/bin/env bash
# Runs ZRT_ZEVE: installs what is needed, builds, and starts the program. Without a controller
# it starts the simulator zrt-sim on a pseudo-terminal and points the program at it; press
# "Връзка" to identify the simulated controller.
#
#   scripts/demo.sh                         # against the simulator
#   scripts/demo.sh --port /dev/ttyUSB0     # against a real controller
#   ZRT_SIM_ARGS="--sync rfid --model A128-0100" scripts/demo.sh
#
# Every other option goes to ZRT_ZEVE (--data-dir DIR, --settings FILE; see ZRT_ZEVE --help).
# ZRT_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${ZRT_BUILD_DIR:-build}"

port=""
program_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --port)
            [ $# -ge 2 ] || { echo "demo.sh: --port needs a port name or path" >&2; exit 2; }
            port="$2"
            shift 2
            ;;
        --port=*)
            port="${1#--port=}"
            shift
            ;;
        *)
            program_args+=("$1")
            shift
            ;;
    esac
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "demo.sh: no desktop session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
    echo "Run it from a desktop session, or without a screen: xvfb-run -a scripts/demo.sh" >&2
    exit 1
fi

scripts/bootstrap.sh
cmake -S . -B "$build_dir" -G Ninja
cmake --build "$build_dir" --target ZRT_ZEVE zrt-sim

sim_pid=""
work_dir=""
stop_simulator() {
    if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    [ -z "$work_dir" ] || rm -rf "$work_dir"
}
trap stop_simulator EXIT
trap 'exit 130' INT TERM

if [ -z "$port" ]; then
    work_dir="$(mktemp -d -t zrt-demo.XXXXXX)"
    link="$work_dir/zrt-sim-tty"
    # shellcheck disable=SC2086 # ZRT_SIM_ARGS is a list of options
    "$build_dir"/sim/zrt-sim --link "$link" ${ZRT_SIM_ARGS:-} >"$work_dir/sim.out" &
    sim_pid=$!
    for _ in $(seq 100); do
        if grep -q "^zrt-sim: ready on " "$work_dir/sim.out" 2>/dev/null; then
            break
        fi
        if ! kill -0 "$sim_pid" 2>/dev/null; then
            echo "demo.sh: the simulator did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    if ! grep -q "^zrt-sim: ready on " "$work_dir/sim.out"; then
        echo "demo.sh: the simulator did not get ready in 10 s" >&2
        exit 1
    fi
    port="$link"
    echo "Simulated controller on $port. Press \"Връзка\" to identify it."
fi

"$build_dir"/src/app/ZRT_ZEVE --port "$port" "${program_args[@]}"
