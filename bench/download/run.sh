#!/usr/bin/env bash
# The downloads figure: the program's downloader against curl, over a veth pair between two network
# namespaces.
#
#   bench/download/run.sh <build-dir>     (as root: it makes network namespaces)
#
# Makes a file of RYVO_BENCH_MIB MiB (default 1024), serves it from one namespace with the file
# offer server (ryvo_download_bench_server) and runs ryvo_bench_downloads in the other, which
# downloads it in alternating rounds with ryvo_download_bench_client and with curl into the same
# folder (on /dev/shm) and prints the figure's table line on standard output; everything else goes
# to standard error.
set -euo pipefail

build=${1:?usage: run.sh <build dir>}
size_mib=${RYVO_BENCH_MIB:-1024}
server=$build/bench/download/ryvo_download_bench_server
client=$build/bench/download/ryvo_download_bench_client
figure=$build/bench/download/ryvo_bench_downloads
for binary in "$server" "$client" "$figure"; do
    [[ -x $binary ]] || { echo "downloads: $binary is not built" >&2; exit 1; }
done
if [[ $(id -u) -ne 0 ]]; then
    echo "downloads: needs root (network namespaces)" >&2
    exit 1
fi

source "$(dirname "$0")/../support/namespaces.sh"
work=$(mktemp -d /tmp/ryvo-download-bench.XXXXXX)
on_exit rm -rf "$work"
# The copies go to a memory file system where there is one: on the disk, a side's download now and
# then waited on the writes of the machine's other processes, and the rounds of a run fell in two
# groups by which side had run just before.
into=$work/into
if [[ -d /dev/shm && -w /dev/shm ]]; then
    into=$(mktemp -d /dev/shm/ryvo-download-bench.XXXXXX)
    on_exit rm -rf "$into"
fi
# The server in rdb$$-a, the downloading side in rdb$$-b.
tag=rdb$$
veth_namespaces "$tag"
ip -n "$tag-a" addr add 10.203.0.1/24 dev "$tag-x"
ip -n "$tag-b" addr add 10.203.0.2/24 dev "$tag-y"

mkdir -p "$work/served" "$into"
echo "downloads: preparing a $size_mib MiB file in $work/served" >&2
head -c "${size_mib}M" /dev/urandom > "$work/served/big.bin"

# The server on the first processor, the downloading side on the last: without it each round
# found the two processes placed differently, and the rates of a side fell in two groups.
server_cpu=() client_cpu=()
if (($(nproc) > 1)); then
    server_cpu=(taskset -c 0) client_cpu=(taskset -c "$(($(nproc) - 1))")
fi
ip netns exec "$tag-a" "${server_cpu[@]}" "$server" 10.203.0.1 2024 10.203.0.2 "$work/served/big.bin" > "$work/server.log" 2>&1 &
server_pid=$!
on_exit 'kill $server_pid 2>/dev/null; wait $server_pid 2>/dev/null'
ready=
for _ in $(seq 100); do
    if ip netns exec "$tag-b" curl -s -o /dev/null -r 0-0 http://10.203.0.1:2024/big.bin; then ready=1; break; fi
    sleep 0.1
done
[[ -n $ready ]] || { echo "downloads: the file offer server did not answer" >&2; cat "$work/server.log" >&2; exit 1; }

ip netns exec "$tag-b" "${client_cpu[@]}" "$figure" "$client" 10.203.0.1 2024 "$work/served/big.bin" "$into"
