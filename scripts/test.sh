#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [build-dir [cmake-option...]]   (default: build)
# e.g. scripts/test.sh build-sanitize -DRYVO_SANITIZE=ON -DRYVO_BUILD_BENCH=OFF
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
shift $(($# > 0 ? 1 : 0))

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build"
cd "$build"
# In a sanitizer build, undefined behaviour ends the process like an AddressSanitizer report
# does, so that a test cannot pass over it.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# Leaks inside system libraries (scripts/lsan.supp) are not RYVO's to fix.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
ctest --output-on-failure --timeout 600 -j "$(nproc)"
