#!/usr/bin/env bash
# run.sh start|memory <release build dir>: the window figures (windowfigure.cpp). Starts an X
# server of its own (Xvfb, 1024x768, 24 bits) and runs ryvo_bench_window in a network namespace of
# its own, where the program binds its fixed ports; for memory, the 1,000 peers announce themselves
# from a second namespace joined to it by a veth pair. Needs root.
set -euo pipefail

mode=$1 build=${2:?usage: run.sh start|memory <build dir>}
name=window-$mode
program=$build/src/app/ryvo
reference=$build/bench/window/ryvo_bench_minimal_widgets
bench=$build/bench/window/ryvo_bench_window
for binary in "$program" "$reference" "$bench"; do
    [[ -x $binary ]] || { echo "$name: $binary is not built" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
if [[ $(id -u) -ne 0 ]]; then
    echo "$name: needs root (network namespaces)" >&2
    exit 1
fi

source "$(dirname "$0")/../support/namespaces.sh"
tag=rwb$$
veth_namespaces "$tag"
# As in the peers figure: the program's side reaches every peer through one neighbour.
ip -n "$tag-a" addr add 10.206.0.1/32 dev "$tag-x"
ip -n "$tag-b" addr add 10.206.255.254/16 dev "$tag-y"
if [[ $mode == memory ]]; then
    for ((i = 0; i < 1000; ++i)); do
        echo "addr add 10.206.$((1 + i / 250)).$((1 + i % 250))/32 dev $tag-y"
    done | ip -n "$tag-b" -batch -
fi
ip -n "$tag-a" route add 10.206.255.254/32 dev "$tag-x"
ip -n "$tag-a" route add default via 10.206.255.254

# A display number nobody holds; its socket under /tmp/.X11-unix is reached from every namespace.
display=
for ((number = 240; number < 300; ++number)); do
    if [[ ! -e /tmp/.X11-unix/X$number && ! -e /tmp/.X$number-lock ]]; then display=:$number; break; fi
done
[[ -n $display ]] || { echo "$name: no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
on_exit 'kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null'
for _ in $(seq 100); do
    [[ -S /tmp/.X11-unix/X${display#:} ]] && break
    sleep 0.1
done
[[ -S /tmp/.X11-unix/X${display#:} ]] || { echo "$name: Xvfb did not start" >&2; exit 1; }

arguments=("$mode" "$program" "$reference")
[[ $mode == memory ]] && arguments+=("/var/run/netns/$tag-b")
DISPLAY=$display ip netns exec "$tag-a" "$bench" "${arguments[@]}"
