#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and starts it in this terminal. "./play.sh evt" starts the
# event-wait build instead.
set -euo pipefail
# The game keeps its files in the directory it is started from.
start_dir=$PWD
cd "$(dirname "$0")"
. scripts/deps.sh
sw_install_deps game
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHIREWISE_TESTS=OFF -DSHIREWISE_BENCH=OFF >/dev/null
cmake --build build/release --target shirewise shirewise-evt >/dev/null
game=$PWD/build/release/app/shirewise
[ "${1:-}" = evt ] && game=$PWD/build/release/app/shirewise-evt
cd "$start_dir"
exec "$game"
