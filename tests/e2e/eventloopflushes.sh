#!/usr/bin/env bash
# eventloopflushes.sh <build dir or ryvo program> [messages]: which threads of a running RYVO flush
# the disk while it sends and receives messages and pins a peer. Two headless copies run in two
# network namespaces joined by a veth pair; once both are up, strace follows every thread of the
# first (-f -p) while it pins the second on first contact, sends it `messages` texts (default 50)
# and receives as many back. Prints the flushes per thread ("event loop" is the main thread, which
# runs the event loop) and exits 1 when the event loop flushed at all, 77 (skipped) where it
# cannot run: it needs root, ip and strace. Registered as the test e2e.eventloopflushes.
set -euo pipefail
if [[ $# -lt 1 ]]; then
    echo "usage: eventloopflushes.sh <build dir or ryvo program> [messages]" >&2
    exit 2
fi
program="$(realpath "$1")"
[[ -d $program ]] && program="$program/src/app/ryvo"
count="${2:-50}"
[[ -x $program ]] || { echo "eventloopflushes: $program is missing" >&2; exit 1; }
if [[ $(id -u) -ne 0 ]] || ! command -v strace >/dev/null || ! command -v ip >/dev/null; then
    echo "eventloopflushes: skipped, needs root, strace and ip" >&2
    exit 77
fi

tag="rf$$"
work=$(mktemp -d)
a="${tag}a" b="${tag}b"
cleanup() {
    exec 3>&- 4>&- 2>/dev/null || true
    [[ -n ${pida:-} ]] && kill "$pida" 2>/dev/null || true
    [[ -n ${pidb:-} ]] && kill "$pidb" 2>/dev/null || true
    [[ -n ${tracer:-} ]] && kill "$tracer" 2>/dev/null || true
    wait 2>/dev/null || true
    ip netns del "$a" 2>/dev/null || true
    ip netns del "$b" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
ip netns add "$a"
ip netns add "$b"
ip link add "${tag}x" type veth peer name "${tag}y"
ip link set "${tag}x" netns "$a"
ip link set "${tag}y" netns "$b"
ip -n "$a" addr add 10.199.7.1/24 dev "${tag}x"
ip -n "$b" addr add 10.199.7.2/24 dev "${tag}y"
for ns in "$a" "$b"; do ip -n "$ns" link set lo up; done
ip -n "$a" link set "${tag}x" up
ip -n "$b" link set "${tag}y" up

start() { # name namespace -> fifo in, file out
    local name=$1 ns=$2
    mkdir -p "$work/$name/data" "$work/$name/config"
    mkfifo "$work/$name/in"
    XDG_DATA_HOME="$work/$name/data" XDG_CONFIG_HOME="$work/$name/config" \
        ip netns exec "$ns" "$program" --headless <"$work/$name/in" >"$work/$name/out" 2>"$work/$name/err" &
}
start a "$a"; pida=$!
exec 3>"$work/a/in"
start b "$b"; pidb=$!
exec 4>"$work/b/in"
# ip netns exec execs the program: the pid is the program's, its main thread the event loop.
waitfor() { # file pattern count
    for _ in $(seq 1 600); do
        (( $(grep -c -- "$2" "$1" 2>/dev/null || true) >= $3 )) && return 0
        sleep 0.1
    done
    echo "eventloopflushes: no '$2' x$3 in $1" >&2
    tail -5 "$1" >&2
    return 1
}
# Up once each answers a command.
echo "peers" >&3; echo "peers" >&4
waitfor "$work/a/out" '"peers"' 1
waitfor "$work/b/out" '"peers"' 1

strace -f -qq -p "$pida" -e trace=fsync,fdatasync,sync_file_range,msync -o "$work/trace" &
tracer=$!
sleep 1 # strace attaches to every thread before the first flush is to be seen
for i in $(seq 1 "$count"); do echo "send 10.199.7.2 to b $i" >&3; done
waitfor "$work/a/out" '"sent":true' "$count"
for i in $(seq 1 "$count"); do echo "send 10.199.7.1 to a $i" >&4; done
waitfor "$work/b/out" '"sent":true' "$count"
waitfor "$work/a/out" 'to a '"$count" 1
# Every delivery mark of a's messages (one per message) is stored before the trace ends.
sleep 1
kill "$tracer"; wait "$tracer" 2>/dev/null || true; tracer=

grep -q 'pinned' "$work/a/err" && echo "a pinned b on first contact" || echo "note: a did not print a pin"
awk -v main="$pida" '
    /^[0-9]+ +(fsync|fdatasync|sync_file_range|msync)\(/ { n[$1]++; total++ }
    END {
        for (t in n) printf "%-12s %5d flushes\n", (t == main ? "event loop" : "thread " t), n[t]
        printf "%-12s %5d flushes for %d sent and %d received messages\n", "all", total, '"$count"', '"$count"'
        exit (main in n) ? 1 : 0
    }' "$work/trace"
