#!/usr/bin/env bash
# Builds RYVO and starts it; any arguments go to the program (for example --headless).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target ryvo
exec "$build/src/app/ryvo" "$@"
