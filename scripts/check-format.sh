#!/usr/bin/env bash
# Fails when a C++ source of the tree is not as clang-format (.clang-format at the root) lays it
# out, naming the files; `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
    echo "Not formatted; run clang-format -i on the files above." >&2
    exit 1
fi
