// SPDX-License-Identifier: GPL-3.0-or-later
// The game's folder for a web server (web/build.sh --site) served over http
// from this computer: every request answered (no 404, the favicon too), the
// manifest with its icons read by Chromium, the service worker keeping the
// page, and the game opening with the network cut; the single file served
// the same way asks for nothing but itself.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { test } from 'node:test';

import { Browser, Page, pageDir } from './support.mjs';

const site = path.join(pageDir, 'site');
const kTypes = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Serves a folder on a free port of 127.0.0.1; records every request and its status.
async function serve(t, dir) {
  const requests = [];
  const server = createServer((req, res) => {
    const name =
      decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    const file = path.join(dir, path.normalize(name));
    const ok = file.startsWith(dir) && existsSync(file);
    requests.push({ url: req.url, status: ok ? 200 : 404 });
    if (!ok) return res.writeHead(404).end();
    res.writeHead(200, { 'content-type': kTypes[path.extname(file)] || 'application/octet-stream' })
      .end(readFileSync(file));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  t.after(() => new Promise((r) => server.close(r)));
  return { requests, url: `http://127.0.0.1:${server.address().port}/` };
}

const reachNotice = (s) => s.settle(
  'the notice screen', () => s.bg(78, 18) === 3 && s.text(38, 17, 10) !== ' '.repeat(10));

test('the folder for a web server installs and plays offline; ' +
     'the single file asks for nothing else',
     { skip: !existsSync(path.join(site, 'index.html')) &&
             'the folder is not built (web/build.sh --site)' }, async (t) => {
  const browser = await new Browser().start({ local: true });
  t.after(() => browser.close());
  const { requests, url } = await serve(t, site);
  const page = await browser.browser.newPage();
  const s = new Page(page);
  page.on('pageerror', (e) => s.errors.push(e.message));
  await page.goto(url + '?test');
  await reachNotice(s);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                                   navigator.serviceWorker.ready.then(() => true),
                             { timeout: 30000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.createCDPSession();
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest reads');
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, 'SHIRE WISE');
  for (const icon of data.icons) {
    assert.ok(requests.some((r) => r.url === '/' + icon.src && r.status === 200) ||
              existsSync(path.join(site, icon.src)), icon.src);
  }
  assert.deepEqual(requests.filter((r) => r.status !== 200), [], 'no request went unanswered');

  // The network cut: a reload still opens the game.
  await page.setOfflineMode(true);
  await page.reload();
  await reachNotice(s);
  assert.deepEqual(s.errors, []);

  // The single file over http: itself and nothing more (its icon is inside it).
  const single = await serve(t, pageDir);
  const other = await browser.browser.newPage();
  await other.goto(single.url + 'shirewise.html?test');
  await reachNotice(new Page(other));
  assert.deepEqual(single.requests.map((r) => [r.url, r.status]), [['/shirewise.html?test', 200]]);
  assert.equal(await other.evaluate(
    () => navigator.serviceWorker.getRegistrations().then((r) => r.length)), 0,
               'no service worker for the single file');
});
