#!/usr/bin/env bash
# The downloads-secure figure: the program's downloader over the secure channel (TLS 1.3, port
# 2026) against the same downloader on plain HTTP (2024), from one file offer server listening on
# both, over a veth pair between two network namespaces, as run.sh does for the downloads figure.
#
#   bench/download/secure.sh <build-dir>     (as root: it makes network namespaces)
#
# RYVO_BENCH_MIB sets the size of the file (default 1024). The table line goes to standard
# output; everything else to standard error.
set -euo pipefail

build=${1:?usage: secure.sh <build dir>}
size_mib=${RYVO_BENCH_MIB:-1024}
server=$build/bench/download/ryvo_secure_download_bench_server
client=$build/bench/download/ryvo_secure_download_bench_client
figure=$build/bench/download/ryvo_bench_downloads_secure
for binary in "$server" "$client" "$figure"; do
    [[ -x $binary ]] || { echo "downloads-secure: $binary is not built" >&2; exit 1; }
done
if [[ $(id -u) -ne 0 ]]; then
    echo "downloads-secure: needs root (network namespaces)" >&2
    exit 1
fi

source "$(dirname "$0")/../support/namespaces.sh"
work=$(mktemp -d /tmp/ryvo-secure-download-bench.XXXXXX)
on_exit rm -rf "$work"
into=$work/into
if [[ -d /dev/shm && -w /dev/shm ]]; then
    into=$(mktemp -d /dev/shm/ryvo-secure-download-bench.XXXXXX)
    on_exit rm -rf "$into"
fi
tag=rds$$
veth_namespaces "$tag"
ip -n "$tag-a" addr add 10.204.0.1/24 dev "$tag-x"
ip -n "$tag-b" addr add 10.204.0.2/24 dev "$tag-y"

mkdir -p "$work/served" "$into"
echo "downloads-secure: preparing a $size_mib MiB file in $work/served" >&2
head -c "${size_mib}M" /dev/urandom > "$work/served/big.bin"

server_cpu=() client_cpu=()
if (($(nproc) > 1)); then
    server_cpu=(taskset -c 0) client_cpu=(taskset -c "$(($(nproc) - 1))")
fi
ip netns exec "$tag-a" "${server_cpu[@]}" "$server" 10.204.0.1 2024 2026 10.204.0.2 "$work/served/big.bin" > "$work/server.log" 2>&1 &
server_pid=$!
on_exit 'kill $server_pid 2>/dev/null; wait $server_pid 2>/dev/null'
ready=
for _ in $(seq 100); do
    if ip netns exec "$tag-b" curl -s -o /dev/null -r 0-0 http://10.204.0.1:2024/big.bin; then ready=1; break; fi
    sleep 0.1
done
[[ -n $ready ]] || { echo "downloads-secure: the file offer server did not answer" >&2; cat "$work/server.log" >&2; exit 1; }

ip netns exec "$tag-b" "${client_cpu[@]}" "$figure" "$client" 10.204.0.1 2024 2026 "$work/served/big.bin" "$into"
