#!/usr/bin/env bash
# Builds the game and starts it in this terminal. "./play.sh evt" starts the
# event-wait build instead.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
sw_install_deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHIREWISE_TESTS=OFF -DSHIREWISE_BENCH=OFF >/dev/null
cmake --build build/release --target shirewise shirewise-evt >/dev/null
if [ "${1:-}" = evt ]; then exec build/release/app/shirewise-evt; fi
exec build/release/app/shirewise
