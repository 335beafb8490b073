#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (optimised) and prints their figures. They never pass
# or fail. "bench/run.sh --quick" takes fewer samples.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
sw_install_deps
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHIREWISE_TESTS=OFF -DSHIREWISE_BENCH=ON >/dev/null
cmake --build build/bench --target bench_pause bench_output bench_startup bench_title bench_window bench_speaker bench_report \
  bench_deck >/dev/null
echo "== $(uname -srm), $(nproc) CPUs"
echo
build/bench/bench/bench_startup "$@"
echo
build/bench/bench/bench_output "$@"
build/bench/bench/bench_title "$@"
echo
build/bench/bench/bench_pause "$@"
echo
build/bench/bench/bench_report
echo
build/bench/bench/bench_deck "$@"
echo
build/bench/bench/bench_window "$@"

echo
build/bench/bench/bench_speaker "$@"
