#!/usr/bin/env bash
# namespaced.sh startup|memory <release build dir>: runs ryvo_bench_startup in a network namespace of its
# own (the program binds the fixed ports, which may be held in the main namespace), as root or,
# failing that, in a user namespace that maps the caller to root.
set -euo pipefail

mode=$1 build=${2:?usage: namespaced.sh startup|memory <build dir>}
program=$build/src/app/ryvo
reference=$build/bench/startup/ryvo_bench_minimal_qt
for binary in "$program" "$reference" "$build/bench/startup/ryvo_bench_startup"; do
    [[ -x $binary ]] || { echo "$mode: $binary is not built" >&2; exit 1; }
done

if [[ $(id -u) -eq 0 ]]; then
    unshareAs=(unshare)
elif unshare --user --map-root-user true 2>/dev/null; then
    unshareAs=(unshare --user --map-root-user)
else
    echo "$mode: needs root or user namespaces (it runs the program in a network namespace of its own)" >&2
    exit 1
fi
exec "${unshareAs[@]}" --net bash -c 'ip link set lo up && exec "$@"' _ \
    "$build/bench/startup/ryvo_bench_startup" "$mode" "$program" "$reference"
