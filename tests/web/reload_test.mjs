// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's own reload keys reach the browser: Chromium with its window
// under Xvfb (a browser without a window runs no shortcuts, and keys sent
// through DevTools never reach them), the keys typed by xdotool as a
// keyboard types them. Skipped where Xvfb or xdotool is missing.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';

import { chromium, pageDir, sleep } from './support.mjs';

const require = createRequire(path.join(process.env.SW_NODE_MODULES, 'x.js'));
const puppeteer = require('puppeteer-core');
const have = (tool) => spawnSync('sh', ['-c', 'command -v ' + tool]).status === 0;
const missing = !have('Xvfb') ? 'no Xvfb' : !have('xdotool') ? 'no xdotool' : false;

test('Ctrl+R, Ctrl+Shift+R, F5 and the reload key reload the page', { skip: missing },
     async (t) => {
  // A display of its own: Xvfb picks a free number and writes it.
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = ':' + (await new Promise(
    (resolve) => xvfb.stdout.once('data', (d) => resolve(String(d).trim()))));
  const env = { ...process.env, DISPLAY: display };
  for (let k = 0; k < 100 && spawnSync('xdotool', ['getmouselocation'], { env }).status !== 0;
       k++) {
    await sleep(50);
  }
  const profile = mkdtempSync(path.join(tmpdir(), 'sw-web-profile-'));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: false, env, userDataDir: profile,
    args: ['--no-sandbox', '--no-first-run', '--disable-gpu', '--mute-audio',
           '--window-size=1000,700', '--window-position=0,0',
           '--host-resolver-rules=MAP * ~NOTFOUND'],
  });
  t.after(async () => {
    await browser.close();
    xvfb.kill();
    rmSync(profile, { recursive: true, force: true });
  });
  const page = (await browser.pages())[0];
  await page.goto(pathToFileURL(path.join(pageDir, 'shirewise.html')).href + '?test');
  const window = execFileSync('xdotool',
                              ['search', '--sync', '--onlyvisible', '--class', 'chromium'],
                              { env }).toString().trim().split('\n').pop();
  for (const keys of ['ctrl+r', 'ctrl+shift+r', 'F5', 'XF86Reload']) {
    await page.waitForFunction(
      () => window.swTest && window.swTest.model() && window.swTest.frame.count > 0,
      { timeout: 30000 });
    await page.evaluate(() => { window.beforeReload = true; });
    const reloaded = page.waitForNavigation({ timeout: 30000 }).then(() => true, () => false);
    execFileSync('xdotool', ['windowfocus', '--sync', window], { env });
    execFileSync('xdotool', ['key', keys], { env });
    assert.ok(await reloaded, keys + ' reloads the page');
    assert.equal(await page.evaluate(() => window.beforeReload), undefined, keys + ': a new page');
  }
});
