#!/usr/bin/env bash
# The downloads figures, over a veth pair between two network namespaces: `downloads`, the
# program's downloader against curl and against a plain client writing 256 KiB pieces; with
# `secure` `downloads-secure`, the same downloader over the secure channel (TLS 1.3, port 2026)
# against itself on plain HTTP (2024), from one file offer server listening on both; with `floor`
# `downloads-secure-floor`, the secure downloader and the secure file server against nginx over TLS
# 1.3 (port 4443, a P-256 certificate, asking for the client's) and a minimal OpenSSL client.
#
#   bench/download/run.sh <build-dir> [secure|floor]     (as root: it makes network namespaces)
#
# Makes a file of RYVO_BENCH_MIB MiB (default 1024), serves it from one namespace with the file
# offer server (ryvo_download_bench_server, or ryvo_secure_download_bench_server) and runs the
# figure (ryvo_bench_downloads, or ryvo_bench_downloads_secure) in the other, which downloads it in
# alternating rounds into the same folder (on /dev/shm) and prints the figure's table line on
# standard output; everything else goes to standard error.
set -euo pipefail

build=${1:?usage: run.sh <build dir> [secure]}
size_mib=${RYVO_BENCH_MIB:-1024}
fetch=$build/bench/download/ryvo_bench_fetch
nginx_ports=()
if [[ ${2:-} == floor ]]; then
    name=downloads-secure-floor
    server=$build/bench/download/ryvo_secure_download_bench_server
    client=$build/bench/download/ryvo_secure_download_bench_client
    figure=$build/bench/download/ryvo_bench_downloads_floor
    ports=(2024 2026)
    nginx_ports=(4080 4443)
    tag=rdf$$ subnet=10.208.0
elif [[ ${2:-} == secure ]]; then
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
for binary in "$server" "$client" "$figure" "$fetch"; do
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
# RYVO_BENCH_WRAP_SERVER, when set, is put before the program's server (a profiler).
ip netns exec "$tag-a" "${server_cpu[@]}" ${RYVO_BENCH_WRAP_SERVER:-} "$server" "$subnet.1" "${ports[@]}" "$subnet.2" "$work/served/big.bin" > "$work/server.log" 2>&1 &
server_pid=$!
on_exit 'kill $server_pid 2>/dev/null; wait $server_pid 2>/dev/null'
if ((${#nginx_ports[@]} > 0)); then
    command -v nginx >/dev/null || { echo "$name: nginx is missing (scripts/install-deps.sh)" >&2; exit 1; }
    mkdir -p "$work/nginx/logs"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=floor -days 2 \
        -keyout "$work/nginx/key.pem" -out "$work/nginx/certificate.pem" 2>/dev/null
    # nginx's workers drop to an unprivileged user when started as root.
    chmod a+rx "$work" "$work/served"
    chmod a+r "$work/served/big.bin"
    cat > "$work/nginx/nginx.conf" <<NGINX
daemon off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 64; }
http {
    access_log off;
    sendfile on;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    server {
        listen $subnet.1:${nginx_ports[0]};
        listen $subnet.1:${nginx_ports[1]} ssl;
        ssl_protocols TLSv1.3;
        ssl_ecdh_curve prime256v1:X25519;
        ssl_certificate $work/nginx/certificate.pem;
        ssl_certificate_key $work/nginx/key.pem;
        ssl_verify_client optional_no_ca;
        root $work/served;
    }
}
NGINX
    ip netns exec "$tag-a" "${server_cpu[@]}" nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" > "$work/nginx.log" 2>&1 &
    nginx_pid=$!
    on_exit 'kill $nginx_pid 2>/dev/null; wait $nginx_pid 2>/dev/null'
fi
ready=
for _ in $(seq 100); do
    if ip netns exec "$tag-b" curl -s -o /dev/null -r 0-0 "http://$subnet.1:2024/big.bin" \
        && { ((${#nginx_ports[@]} == 0)) || ip netns exec "$tag-b" curl -sk -o /dev/null -r 0-0 "https://$subnet.1:${nginx_ports[1]}/big.bin"; }; then
        ready=1
        break
    fi
    sleep 0.1
done
[[ -n $ready ]] || { echo "$name: the file offer server did not answer" >&2; cat "$work/server.log" >&2; exit 1; }

if [[ $name == downloads-secure-floor ]]; then
    ip netns exec "$tag-b" "${client_cpu[@]}" "$figure" "$client" "$fetch" "$subnet.1" "${nginx_ports[@]}" "${ports[1]}" \
        "$work/served/big.bin" "$into"
elif [[ $name == downloads ]]; then
    ip netns exec "$tag-b" "${client_cpu[@]}" "$figure" "$client" "$fetch" "$subnet.1" "${ports[@]}" "$work/served/big.bin" "$into"
else
    ip netns exec "$tag-b" "${client_cpu[@]}" "$figure" "$client" "$subnet.1" "${ports[@]}" "$work/served/big.bin" "$into"
fi
