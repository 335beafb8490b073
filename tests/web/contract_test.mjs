// SPDX-License-Identifier: GPL-3.0-or-later
// The Host contract's cases (tests/host/contract) on the page's host, in
// headless Chromium: build/web/contract.html runs them one after another
// with keys typed as the browser's keydown events and the screen read back
// off the canvas, and hands each case's failures to this test.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { Browser, pageDir } from './support.mjs';

const built = existsSync(path.join(pageDir, 'contract.html'));

test('the page\'s host keeps the Host contract',
     { skip: !built && 'contract.html is not built (web/build.sh --tests)' }, async (t) => {
  const browser = await new Browser().start();
  t.after(() => browser.close());
  const s = await browser.open('contract', 'test');
  await s.page.waitForFunction(() => window.swContractCount > 0 &&
                                     (window.swContract || []).length === window.swContractCount,
                               { timeout: 120000, polling: 100 });
  const results = await s.page.evaluate(() => window.swContract);
  assert.ok(results.length >= 9, 'the contract\'s cases ran');
  for (const r of results) await t.test(r.name, () => assert.equal(r.failures, '', r.name));
  assert.deepEqual(s.errors, []);
});
