#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# under them, then builds the engine tests (link, platform, sim) with ThreadSanitizer and runs
# them. Each build has its own folder (build-asan, build-tsan), so the plain build is untouched.
# The first failure ends the script with a non-zero status; the time of each stage is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${ZRT_JOBS:-$(nproc)}"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

stage_start=0
begin() {
    stage_start=$SECONDS
    echo "== $1"
}
end() {
    echo "== done in $((SECONDS - stage_start)) s"
}

scripts/bootstrap.sh

begin "address+undefined: build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRT_SANITIZE=address \
    -DZRT_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan --parallel "$jobs"
end

begin "address+undefined: every test"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
end

engine_tests='^(link|platform|sim)_'
begin "thread: build of the engine tests"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRT_SANITIZE=thread \
    -DZRT_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
mapfile -t targets < <(ctest --test-dir build-tsan -N -R "$engine_tests" |
    sed -n 's/^ *Test *#[0-9]*: *//p')
cmake --build build-tsan --parallel "$jobs" --target zrt-sim "${targets[@]}"
end

begin "thread: engine tests"
TSAN_OPTIONS="suppressions=$PWD/tests/link/tsan-qt.supp:halt_on_error=1:second_deadlock_stack=1" \
    ctest --test-dir build-tsan -R "$engine_tests" --output-on-failure --parallel "$jobs"
end

echo "== sanitizer run clean in $SECONDS s"
