#!/usr/bin/env bash
# Offer server throughput and memory against nginx, over loopback.
#
#   bench/offer/run.sh [build-dir]
#
# Builds the bench driver in build-dir (default: <repo>/build-bench-offer), then:
#  1. downloads a 1 GiB file five times from the driver and five times from nginx (sendfile on),
#     alternating, with curl; prints the median throughput of each and their ratio (target >= 0.8);
#  2. runs 20 concurrent downloads of a 100 MiB file from the driver and checks every sha256;
#  3. prints the driver's peak resident memory (VmHWM, target < 64 MiB).
# Needs curl, nginx (Debian's nginx-light will do), sha256sum and python3 (for free ports).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-bench-offer}
runs=5
clients=20

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRYVO_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target ryvo_offer_bench_driver >/dev/null
driver="$build/bench/offer/ryvo_offer_bench_driver"

work=$(mktemp -d /tmp/ryvo-offer-bench.XXXXXX)
driver_pid=
nginx_pid=
cleanup() {
    for pid in $driver_pid $nginx_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_for_http() { # url
    for _ in $(seq 100); do
        if curl -s -o /dev/null "$1"; then return 0; fi
        sleep 0.1
    done
    echo "no HTTP server at $1" >&2
    exit 1
}

median() { sort -g | sed -n "$(( (runs + 1) / 2 ))p"; }

mkdir -p "$work/files" "$work/nginx/logs"
echo "preparing files in $work/files"
head -c 1G /dev/urandom > "$work/files/big.bin"
head -c 100M /dev/urandom > "$work/files/mid.bin"
# nginx's workers drop to an unprivileged user when started as root.
chmod a+rx "$work" "$work/files"
chmod a+r "$work/files/"*

ours_port=$(free_port)
"$driver" "$ours_port" "$work/files/big.bin" "$work/files/mid.bin" > "$work/driver.log" 2>&1 &
driver_pid=$!

nginx_port=$(free_port)
cat > "$work/nginx/nginx.conf" <<EOF
daemon off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 1024; }
http {
    access_log off;
    sendfile on;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    server {
        listen 127.0.0.1:$nginx_port;
        root $work/files;
        location / { default_type application/octet-stream; }
    }
}
EOF
nginx -p "$work/nginx" -e "$work/nginx/logs/error.log" -c "$work/nginx/nginx.conf" &
nginx_pid=$!

ours_url="http://127.0.0.1:$ours_port"
nginx_url="http://127.0.0.1:$nginx_port"
wait_for_http "$ours_url/"
wait_for_http "$nginx_url/"

speed() { curl -s -f -o /dev/null -w '%{speed_download}\n' "$1"; }

# Both servers read the same files from the page cache.
speed "$ours_url/big.bin" >/dev/null
speed "$nginx_url/big.bin" >/dev/null

: > "$work/ours.txt"
: > "$work/nginx.txt"
for i in $(seq "$runs"); do
    speed "$ours_url/big.bin" >> "$work/ours.txt"
    speed "$nginx_url/big.bin" >> "$work/nginx.txt"
done
ours=$(median < "$work/ours.txt")
theirs=$(median < "$work/nginx.txt")
ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')
mib() { awk -v v="$1" 'BEGIN { printf "%.0f MiB/s", v / 1048576 }'; }

echo "1 GiB download, median of $runs:"
echo "  offer server: $(mib "$ours")   (runs: $(awk '{ printf "%.0f ", $1 / 1048576 }' "$work/ours.txt")MiB/s)"
echo "  nginx:        $(mib "$theirs")   (runs: $(awk '{ printf "%.0f ", $1 / 1048576 }' "$work/nginx.txt")MiB/s)"
echo "  ratio:        $ratio (target >= 0.8)"

expected=$(sha256sum < "$work/files/mid.bin" | cut -d' ' -f1)
pids=()
for i in $(seq "$clients"); do
    ( curl -s -f "$ours_url/mid.bin" | sha256sum | cut -d' ' -f1 > "$work/sum.$i" ) &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
identical=0
for i in $(seq "$clients"); do
    if [ "$(cat "$work/sum.$i")" = "$expected" ]; then identical=$((identical + 1)); fi
done
echo "$clients concurrent downloads of 100 MiB: $identical identical sha256"

hwm_kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$driver_pid/status")
echo "driver peak resident memory (VmHWM): $((hwm_kib / 1024)) MiB (target < 64 MiB)"

status=0
awk -v r="$ratio" 'BEGIN { exit !(r >= 0.8) }' || { echo "FAIL: throughput ratio below 0.8"; status=1; }
[ "$identical" -eq "$clients" ] || { echo "FAIL: some concurrent downloads differ"; status=1; }
[ "$hwm_kib" -lt $((64 * 1024)) ] || { echo "FAIL: peak memory 64 MiB or more"; status=1; }
[ "$status" -eq 0 ] && echo "all targets met"
exit "$status"
