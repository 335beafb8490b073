# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by tests/web/run.sh and bench/web.sh: finds Chromium and Node and
# installs the tests' npm packages into build/web/node once (puppeteer-core
# drives the browsers; axe-core and Lighthouse check the page's
# accessibility). Calls `skip` (defined by the caller) with the reason when
# something is missing.
chromium=${SW_CHROMIUM:-$(command -v chromium || true)}
[ -n "$chromium" ] || skip "no Chromium (apt-get install chromium)"
command -v node >/dev/null || skip "no Node (apt-get install nodejs)"
modules=build/web/node/node_modules
packages=(puppeteer-core@22.15.0 axe-core@4.10.3 lighthouse@12.8.2)
missing=()
for p in "${packages[@]}"; do
  grep -qs "\"version\": \"${p##*@}\"" "$modules/${p%@*}/package.json" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  command -v npm >/dev/null || skip "no npm to install ${missing[*]} (apt-get install npm)"
  mkdir -p build/web/node
  [ -f build/web/node/package.json ] ||
    echo '{"name": "shirewise-page-tests", "private": true}' >build/web/node/package.json
  npm install --prefix build/web/node --no-audit --no-fund --silent "${packages[@]}" \
    >/dev/null 2>&1 ||
    skip "${missing[*]} could not be installed from npm"
fi
export SW_NODE_MODULES=$PWD/$modules SW_WEB_DIR=$PWD/build/web SW_CHROMIUM=$chromium
