#!/usr/bin/env bash
# Builds the page and prints its figures (bench/web_bench.mjs) from headless
# Chromium. "bench/web.sh --quick" takes fewer samples.
set -euo pipefail
cd "$(dirname "$0")/.."
skip() {
  echo "page figures: SKIPPED: $*"
  exit 0
}
web/build.sh >/dev/null
. tests/web/setup.sh
exec node bench/web_bench.mjs "$@"
