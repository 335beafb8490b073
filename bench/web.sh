#!/usr/bin/env bash
# Builds the page and prints its figures (bench/web_bench.mjs) from headless
# Chromium. "bench/web.sh --quick" takes fewer samples; "--beside DIR" prints
# the same figures of the pages in DIR (an older build/web) after them.
set -euo pipefail
cd "$(dirname "$0")/.."
skip() {
  echo "page figures: SKIPPED: $*"
  exit 0
}
web/build.sh >/dev/null
. tests/web/setup.sh
beside="" args=()
while [ $# -gt 0 ]; do
  case $1 in
    --beside) beside=$(cd "$2" && pwd); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
node bench/web_bench.mjs "${args[@]}"
if [ -n "$beside" ]; then
  echo "== beside it: the pages of $beside"
  SW_WEB_DIR=$beside node bench/web_bench.mjs "${args[@]}"
fi
