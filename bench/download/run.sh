#!/usr/bin/env bash
# The downloads figures, over a veth pair between two network namespaces: `downloads`, the
# program's downloader against curl, and with `secure` `downloads-secure`, the same downloader over
# the secure channel (TLS 1.3, port 2026) against itself on plain HTTP (2024), from one file offer
# server listening on both.
#
#   bench/download/run.sh <build-dir> [secure]     (as root: it makes network namespaces)
#
# Makes a file of RYVO_BENCH_MIB MiB (default 1024), serves it from one namespace with the file
# offer server (ryvo_download_bench_server, or ryvo_secure_download_bench_server) and runs the
# figure (ryvo_bench_downloads, or ryvo_bench_downloads_secure) in the other, which downloads it in
# alternating rounds into the same folder (on /dev/shm) and prints the figure's table line on
# standard output; everything else goes to standard error.
set -euo pipefail

build=${1:?usage: run.sh <build dir> [secure]}
size_mib=${RYVO_BENCH_MIB:-1024}
if [[ ${2:-} == secure ]]; then
    name=downloads-secure
    server=$build/bench/download/ryvo_secure_download_bench_server
    client=$build/bench/download/ryvo_secure_download_bench_client
    figure=$build/bench/download/ryvo_bench_downloads_secure
    ports=(2024 2026)
    tag=rds$$ subnet=10.204.0
else
    name=downloads
    server=$build/bench/download/ryvo_download_bench_server
    client=$build/bench/download/ryvo_download_bench_client
    figure=$build/bench/download/ryvo_bench_downloads
    ports=(2024)
    tag=rdb$$ subnet=10.203.0
fi
for binary in "$server" "$client" "$figure"; do
    [[ -x $binary ]] || { echo "$name: $binary is not built" >&2; exit 1; }
done
if [[ $(id -u) -ne 0 ]]; then
    echo "$name: needs root (network namespaces)" >&2
    exit 1
fi

source "$(dirname "$0")/../support/namespaces.sh"
work=$(mktemp -d "/tmp/ryvo-$name-bench.XXXXXX")
on_exit rm -rf "$work"
# The copies go to a memory file system where there is one: on the disk, a side's download now and
# then waited on the writes of the machine's other processes, and the rounds of a run fell in two
# groups by which side had run just before.
into=$work/into
if [[ -d /dev/shm && -w /dev/shm ]]; then
    into=$(mktemp -d "/dev/shm/ryvo-$name-bench.XXXXXX")
    on_exit rm -rf "$into"
fi
# The server in $tag-a, the downloading side in $tag-b.
veth_namespaces "$tag"
ip -n "$tag-a" addr add "$subnet.1/24" dev "$tag-x"
ip -n "$tag-b" addr add "$subnet.2/24" dev "$tag-y"

mkdir -p "$work/served" "$into"
echo "$name: preparing a $size_mib MiB file in $work/served" >&2
head -c "${size_mib}M" /dev/urandom > "$work/served/big.bin"

# The server on the first processor, the downloading side on the last: without it each round
# found the two processes placed differently, and the rates of a side fell in two groups.
server_cpu=() client_cpu=()
if (($(nproc) > 1)); then
    server_cpu=(taskset -c 0) client_cpu=(taskset -c "$(($(nproc) - 1))")
fi
ip netns exec "$tag-a" "${server_cpu[@]}" "$server" "$subnet.1" "${ports[@]}" "$subnet.2" "$work/served/big.bin" > "$work/server.log" 2>&1 &
server_pid=$!
on_exit 'kill $server_pid 2>/dev/null; wait $server_pid 2>/dev/null'
ready=
for _ in $(seq 100); do
    if ip netns exec "$tag-b" curl -s -o /dev/null -r 0-0 "http://$subnet.1:2024/big.bin"; then ready=1; break; fi
    sleep 0.1
done
[[ -n $ready ]] || { echo "$name: the file offer server did not answer" >&2; cat "$work/server.log" >&2; exit 1; }

ip netns exec "$tag-b" "${client_cpu[@]}" "$figure" "$client" "$subnet.1" "${ports[@]}" "$work/served/big.bin" "$into"
