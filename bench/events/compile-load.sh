#!/usr/bin/env bash
# Runs a command beside a two-job compile, as on a technician's laptop that builds while it reads:
# two compilers compile the event memory window's source over and over (ccache off, output
# thrown away) until the command ends.
#
#   xvfb-run -a bench/events/compile-load.sh build/bench/events/event_bench last 999 3
#
# ZRT_BUILD_DIR names another build folder than build/ (its compile_commands.json is used).
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${ZRT_BUILD_DIR:-build}"
[ $# -ge 1 ] || { echo "usage: bench/events/compile-load.sh COMMAND [ARGS...]" >&2; exit 2; }

# The compiler's command for one source, without ccache and writing nowhere.
command=$(python3 - "$build_dir/compile_commands.json" <<'PY'
import json, shlex, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith("src/events/ui/EventMemoryWindow.cpp"):
        args = shlex.split(entry["command"])
        if args[0].endswith("ccache"):
            args = args[1:]
        out = args.index("-o")
        args[out + 1] = "/dev/null"
        args = [a for i, a in enumerate(args) if a not in ("-MD",) and args[i - 1] not in ("-MF", "-MT") and a not in ("-MF", "-MT")]
        print("cd %s && %s" % (shlex.quote(entry["directory"]), shlex.join(args)))
        break
PY
)
[ -n "$command" ] || { echo "compile-load.sh: no compile command in $build_dir" >&2; exit 1; }

loads=()
stop_loads() {
    for pid in "${loads[@]}"; do
        # The loop ends once its compiler has; the compiler is ended by its parent's id.
        kill "$pid" 2>/dev/null || true
        pkill -P "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap stop_loads EXIT
for _ in 1 2; do
    bash -c "while :; do $command || exit 1; done" >/dev/null 2>&1 &
    loads+=($!)
done
"$@"
