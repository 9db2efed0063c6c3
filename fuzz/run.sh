#!/bin/sh
# Builds the libFuzzer targets with clang in a build folder of their own and runs them.
#   fuzz/run.sh TARGET SECONDS [BUILD_DIR]
# TARGET is chat_stream, discovery_datagram, offer_request, request_head, response_head, file_name, folder_manifest,
# sealed_payload, peer_addresses, or "all" for each of them in turn, SECONDS long each. New inputs go to
# BUILD_DIR/corpus/TARGET
# (the seeds in fuzz/corpus/TARGET are read, never written); an input that breaks something lands in
# BUILD_DIR/artifacts/TARGET/ and the script fails. Copy such an input to fuzz/regressions/TARGET/
# once it is fixed, so that the regression test replays it.
#
# The compiler is clang++-19 (RYVO_FUZZ_CXX overrides it): it is the first of Debian 12's clang
# versions with which libstdc++ 12 offers std::expected.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET|all SECONDS [BUILD_DIR]" >&2
    exit 2
fi
target=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
build=${3:-$root/build-fuzz}
cxx=${RYVO_FUZZ_CXX:-clang++-19}

if [ "$target" = all ]; then
    targets=$(cd "$root/fuzz/corpus" && ls)
elif [ -d "$root/fuzz/corpus/$target" ]; then
    targets=$target
else
    echo "unknown target: $target (see $root/fuzz/corpus/)" >&2
    exit 2
fi

if ! command -v "$cxx" >/dev/null; then
    echo "$cxx not found: scripts/install-deps.sh installs it (Debian's clang-19 and libclang-rt-19-dev)" >&2
    exit 2
fi

cxx=$(command -v "$cxx")
# A folder configured with another compiler (an older clang) is configured anew; its corpus and
# artifacts stay. CMake would do this itself, but fails the first time it tries.
if [ -f "$build/CMakeCache.txt" ]; then
    configured=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
    if [ "$configured" != "$cxx" ]; then
        echo "fuzz: $build was configured with ${configured:-another compiler}; configuring it for $cxx"
        rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    fi
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRYVO_FUZZ=ON \
    -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
names=
for t in $targets; do
    names="$names fuzz_$t"
done
# shellcheck disable=SC2086 # one word per target
cmake --build "$build" --target $names

for t in $targets; do
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
    echo "fuzz: $t for $seconds s"
    # Leaks are reported by the regression test run under the sanitizer build, not here: Qt keeps
    # a few process-wide allocations that LeakSanitizer would report on every exit. Undefined
    # behaviour ends the run like a crash, so that it is found rather than printed and passed over.
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1} \
        "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" "$root/fuzz/corpus/$t"
done
