#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page and prints its figures (bench/web_bench.mjs) from headless
# Chromium. "bench/web.sh --quick" takes fewer samples; "--beside DIR" prints
# the same figures of the pages in DIR (an older build/web) after them.
# "--engines" prints instead the page's figures in each browser engine
# (bench/web_engines.mjs: Chromium, Firefox ESR and WebKitGTK, each against
# its own about:blank); other options go to the benchmark it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
skip() {
  echo "page figures: SKIPPED: $*"
  exit 0
}
web/build.sh >/dev/null
. tests/web/setup.sh
beside="" args=() bench=bench/web_bench.mjs
while [ $# -gt 0 ]; do
  case $1 in
    --engines) bench=bench/web_engines.mjs; shift ;;
    --beside) beside=$(cd "$2" && pwd); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
node "$bench" "${args[@]}"
if [ -n "$beside" ]; then
  echo "== beside it: the pages of $beside"
  SW_WEB_DIR=$beside node "$bench" "${args[@]}"
fi
