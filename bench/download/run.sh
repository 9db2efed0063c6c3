#!/usr/bin/env bash
# The program's downloader against curl, over a veth pair between two network namespaces.
#
#   bench/download/run.sh [build-dir]     (as root: it makes network namespaces)
#
# Builds the server and client in build-dir (default: <repo>/build), makes a 1 GiB file, serves
# it from one namespace with the file offer server, and downloads it into the other namespace
# alternately with ryvo_download_bench_client and with curl, three times each, both writing to
# the same folder. Prints the median throughput of each, their ratio (target >= 0.9) and the
# client's peak resident memory (target < 64 MiB) on standard error, and the benchmark table's line
# (downloads, ryvo's MiB/s, curl's MiB/s, the ratio) on standard output. RYVO_BENCH_MIB sets the
# file's size in MiB (default 1024).
set -euo pipefail
exec 3>&1 1>&2

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
runs=3
size_mib=${RYVO_BENCH_MIB:-1024}

if [ "$(id -u)" -ne 0 ]; then
    echo "downloads: needs root (network namespaces)" >&2
    exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target ryvo_download_bench_server ryvo_download_bench_client >/dev/null
server="$build/bench/download/ryvo_download_bench_server"
client="$build/bench/download/ryvo_download_bench_client"

tag=rdb$$
work=$(mktemp -d /tmp/ryvo-download-bench.XXXXXX)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    ip netns del "$tag-s" 2>/dev/null || true
    ip netns del "$tag-c" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$tag-s"
ip netns add "$tag-c"
ip link add "$tag-a" type veth peer name "$tag-b"
ip link set "$tag-a" netns "$tag-s"
ip link set "$tag-b" netns "$tag-c"
ip -n "$tag-s" addr add 10.203.0.1/24 dev "$tag-a"
ip -n "$tag-c" addr add 10.203.0.2/24 dev "$tag-b"
for ns in s c; do ip -n "$tag-$ns" link set lo up; done
ip -n "$tag-s" link set "$tag-a" up
ip -n "$tag-c" link set "$tag-b" up

mkdir -p "$work/served" "$work/into"
echo "preparing a $size_mib MiB file in $work/served"
head -c "${size_mib}M" /dev/urandom > "$work/served/big.bin"
want=$(sha256sum < "$work/served/big.bin")

ip netns exec "$tag-s" "$server" 10.203.0.1 2024 10.203.0.2 "$work/served/big.bin" > "$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
    if ip netns exec "$tag-c" curl -s -o /dev/null -r 0-0 http://10.203.0.1:2024/big.bin; then break; fi
    sleep 0.1
done

median() { sort -g | sed -n "$(( (runs + 1) / 2 ))p"; }
ours=()
theirs=()
peak=0
for run in $(seq "$runs"); do
    rm -f "$work/into/"*
    read -r bytes seconds rss < <(ip netns exec "$tag-c" "$client" 10.203.0.1 2024 big.bin "$work/into")
    [ "$(sha256sum < "$work/into/big.bin")" = "$want" ] || { echo "ryvo's copy differs" >&2; exit 1; }
    ours+=("$(python3 -c "print($bytes / $seconds / 1048576)")")
    if [ "$rss" -gt "$peak" ]; then peak=$rss; fi

    rm -f "$work/into/"*
    speed=$(ip netns exec "$tag-c" curl -s -o "$work/into/curl.bin" -w '%{speed_download}' http://10.203.0.1:2024/big.bin)
    [ "$(sha256sum < "$work/into/curl.bin")" = "$want" ] || { echo "curl's copy differs" >&2; exit 1; }
    theirs+=("$(python3 -c "print($speed / 1048576)")")
    echo "run $run: ryvo ${ours[-1]} MiB/s, curl ${theirs[-1]} MiB/s"
done

ours_median=$(printf '%s\n' "${ours[@]}" | median)
theirs_median=$(printf '%s\n' "${theirs[@]}" | median)
ratio=$(python3 -c "print(round($ours_median / $theirs_median, 3))")
echo "median: ryvo $ours_median MiB/s, curl $theirs_median MiB/s, ratio $ratio (target >= 0.9)"
echo "ryvo client peak resident memory: $((peak / 1024)) MiB (target < 64 MiB)"
python3 -c "print(f'downloads\t{$ours_median:.0f} MiB/s\t{$theirs_median:.0f} MiB/s\t{$ours_median / $theirs_median:.2f}')" >&3
