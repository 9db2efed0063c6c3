#!/usr/bin/env bash
# Installs what is missing, builds RYVO and starts it; any arguments go to the program (for example --headless).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh" >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target ryvo >&2
exec "$build/src/app/ryvo" "$@"
