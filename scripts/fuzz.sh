#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (in build-fuzz) and runs one target, or every target in turn, for SECONDS each (default 60).
#   scripts/fuzz.sh                  every target, 60 s each
#   scripts/fuzz.sh key_file 600     one target for ten minutes
#   ZRT_FUZZ_RUNS=1000000 scripts/fuzz.sh transceive   a number of executions instead of a time
#   ZRT_FUZZ_MAX_LEN=1024 scripts/fuzz.sh ini_file      shorter inputs (default 4096 bytes)
# New inputs go to build-fuzz/corpus/TARGET, crashes to build-fuzz/crashes/TARGET; a crash that
# is fixed belongs in fuzz/corpus/TARGET, whose files the normal build's tests replay.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${2:-60}"

if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
    echo "fuzz.sh needs clang and libFuzzer: sudo apt-get install clang libclang-rt-14-dev" >&2
    exit 1
fi

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DZRT_FUZZ=ON -DZRT_BUILD_TESTS=OFF -DZRT_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
# Every target of this build (users_files, event_records and log_file join with their folders).
mapfile -t targets < <(cmake --build build-fuzz --target help |
    sed -n 's/^fuzz_\([a-z_]*\): phony$/\1/p' | grep -v autogen | sort)
if [ $# -ge 1 ] && [ "$1" != all ]; then
    targets=("$1")
fi
cmake --build build-fuzz --parallel "${ZRT_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

limit=(-max_total_time="$seconds")
if [ -n "${ZRT_FUZZ_RUNS:-}" ]; then
    limit=(-runs="$ZRT_FUZZ_RUNS")
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target" "build-fuzz/crashes/$target"
    echo "== $target"
    log="build-fuzz/crashes/$target/last-run.log"
    status=0
    "build-fuzz/fuzz/fuzz_$target" "${limit[@]}" -print_final_stats=1 \
        -max_len="${ZRT_FUZZ_MAX_LEN:-4096}" \
        -artifact_prefix="build-fuzz/crashes/$target/" \
        "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec)|ERROR|runtime error|artifact" \
        "$log" || true
    if [ "$status" -ne 0 ]; then
        echo "== $target: failure, see $log" >&2
        exit 1
    fi
done
