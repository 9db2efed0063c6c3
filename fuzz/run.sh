#!/bin/sh
# Builds the libFuzzer targets with clang in a build folder of their own and runs one of them.
#   fuzz/run.sh TARGET SECONDS [BUILD_DIR]
# TARGET is chat_stream, discovery_datagram or offer_request. New inputs go to
# BUILD_DIR/corpus/TARGET (the seeds in fuzz/corpus/TARGET are read, never written); an input that
# breaks something lands in BUILD_DIR/artifacts/TARGET/. Copy such an input to
# fuzz/regressions/TARGET/ once it is fixed, so that the regression test replays it.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET SECONDS [BUILD_DIR]" >&2
    exit 2
fi
target=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
build=${3:-$root/build-fuzz}

if [ ! -d "$root/fuzz/corpus/$target" ]; then
    echo "unknown target: $target (see $root/fuzz/corpus/)" >&2
    exit 2
fi

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRYVO_FUZZ=ON
fi
cmake --build "$build" --target "fuzz_$target"

mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
# Leaks are reported by the regression test run under the sanitizer build, not here: Qt keeps a
# few process-wide allocations that LeakSanitizer would report on every exit.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target/" "$build/corpus/$target" "$root/fuzz/corpus/$target"
