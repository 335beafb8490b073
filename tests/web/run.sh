#!/usr/bin/env bash
# Runs the page's tests (tests/web/*_test.mjs) in Debian's Chromium, headless,
# against build/web/shirewise.html and shirewise-evt.html (web/build.sh).
#   tests/web/run.sh TOOLS_DIR [TEST_FILE...]
# TOOLS_DIR holds the native helpers (tests/web of a CMake build). puppeteer-core
# is installed from npm into build/web/node once. Where Chromium, Node or the
# npm registry is missing the tests are skipped with a line that says why.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
tools=$(cd "$1" && pwd)
shift
skip() {
  echo "page tests: SKIPPED: $*"
  exit 0
}
chromium=${SW_CHROMIUM:-$(command -v chromium || true)}
[ -n "$chromium" ] || skip "no Chromium (apt-get install chromium)"
command -v node >/dev/null || skip "no Node (apt-get install nodejs)"
[ -f build/web/shirewise.html ] && [ -f build/web/shirewise-evt.html ] || skip "the pages are not built (web/build.sh)"
modules=build/web/node/node_modules
if [ ! -f "$modules/puppeteer-core/package.json" ]; then
  command -v npm >/dev/null || skip "no npm to install puppeteer-core (apt-get install npm)"
  mkdir -p build/web/node
  [ -f build/web/node/package.json ] || echo '{"name": "shirewise-page-tests", "private": true}' >build/web/node/package.json
  npm install --prefix build/web/node --no-audit --no-fund --silent puppeteer-core@22.15.0 >/dev/null 2>&1 ||
    skip "puppeteer-core could not be installed from npm"
fi
export SW_NODE_MODULES=$root/$modules SW_WEB_DIR=$root/build/web SW_WEB_TOOLS=$tools SW_CHROMIUM=$chromium
[ $# -gt 0 ] || set -- tests/web/*_test.mjs
exec node --test --test-reporter=spec "$@"
