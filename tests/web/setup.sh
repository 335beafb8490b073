# Sourced by tests/web/run.sh and bench/web.sh: finds Chromium and Node and
# installs puppeteer-core from npm into build/web/node once. Calls `skip`
# (defined by the caller) with the reason when something is missing.
chromium=${SW_CHROMIUM:-$(command -v chromium || true)}
[ -n "$chromium" ] || skip "no Chromium (apt-get install chromium)"
command -v node >/dev/null || skip "no Node (apt-get install nodejs)"
modules=build/web/node/node_modules
if [ ! -f "$modules/puppeteer-core/package.json" ]; then
  command -v npm >/dev/null || skip "no npm to install puppeteer-core (apt-get install npm)"
  mkdir -p build/web/node
  [ -f build/web/node/package.json ] ||
    echo '{"name": "shirewise-page-tests", "private": true}' >build/web/node/package.json
  npm install --prefix build/web/node --no-audit --no-fund --silent puppeteer-core@22.15.0 \
    >/dev/null 2>&1 ||
    skip "puppeteer-core could not be installed from npm"
fi
export SW_NODE_MODULES=$PWD/$modules SW_WEB_DIR=$PWD/build/web SW_CHROMIUM=$chromium
