#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the page's tests (tests/web/*_test.mjs) in Debian's Chromium, headless,
# against build/web/shirewise.html and shirewise-evt.html (web/build.sh).
#   tests/web/run.sh TOOLS_DIR [TEST_FILE...]
# TOOLS_DIR holds the native helpers (tests/web of a CMake build). puppeteer-core
# is installed from npm into build/web/node once. Where Chromium, Node or the
# npm registry is missing the tests are skipped with a line that says why.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools=$(cd "$1" && pwd)
shift
skip() {
  echo "page tests: SKIPPED: $*"
  exit 0
}
[ -f build/web/shirewise.html ] && [ -f build/web/shirewise-evt.html ] ||
  skip "the pages are not built (web/build.sh)"
. tests/web/setup.sh
export SW_WEB_TOOLS=$tools
if [ $# -gt 0 ]; then
  exec node --test --test-reporter=spec "$@"
fi
# The Host contract first and alone: its keys are typed by the page's own
# timers, which a browser starved by the other tests' browsers runs late.
node --test --test-reporter=spec tests/web/contract_test.mjs
node --test --test-reporter=spec $(ls tests/web/*_test.mjs | grep -v contract_test)
