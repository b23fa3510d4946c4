#!/usr/bin/env bash
# Kills a process with SIGKILL in the middle of saving each of the programs' files, many times,
# and checks after every kill that the file is whole: the old content or the new one.
#   scripts/crash-save.sh [RUNS] [KIND]...    (default 200 runs of every kind)
# Uses build/bench/crashsave/crash_save (ZRT_BUILD_DIR names another build folder).
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-200}"
shift || true
build="${ZRT_BUILD_DIR:-build}"
cmake --build "$build" --target crash_save >/dev/null
tool="$build/bench/crashsave/crash_save"
kinds=("$@")
if [ ${#kinds[@]} -eq 0 ]; then
    mapfile -t kinds < <("$tool" --kinds)
fi

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
failed=0
for kind in "${kinds[@]}"; do
    file="$folder/$kind"
    counts=(0 0)
    for ((run = 0; run < runs; run++)); do
        "$tool" "$kind" "$file" save >"$folder/out" 2>&1 &
        writer=$!
        # Killed at a random moment once the first save is done, so the file always exists.
        until grep -q saving "$folder/out" 2>/dev/null; do
            if ! kill -0 "$writer" 2>/dev/null; then
                echo "$kind: the writer ended: $(cat "$folder/out")" >&2
                exit 1
            fi
            sleep 0.01
        done
        sleep "0.$(printf '%03d' $((RANDOM % 300)))"
        kill -KILL "$writer"
        wait "$writer" 2>/dev/null || true
        if variant="$("$tool" "$kind" "$file" check)"; then
            counts[variant]=$((counts[variant] + 1))
        else
            echo "$kind: run $run left a file that is neither the old nor the new one" >&2
            cp "$file" "$folder/../crash-save-$kind-broken"
            failed=1
        fi
    done
    leftovers=$(find "$folder" -name "$kind?*" | wc -l)
    echo "$kind: $runs kills, file whole every time: old ${counts[0]}, new ${counts[1]}; temporary files left: $leftovers"
    rm -f "$folder/$kind"*
done
exit $failed
