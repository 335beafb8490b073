// SPDX-License-Identifier: GPL-3.0-or-later
// The page and the practice report as assistive tools meet them, in
// headless Chromium: axe-core finds no violation, and every check of
// Lighthouse's accessibility audit that applies passes, at the main menu in a
// laptop's window and on a phone by touch (the page's keys shown), with the
// parents' corner open, and in the practice report opened from it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { passNotice, passTitle } from './steps.mjs';
import { Browser, parallel } from './support.mjs';

const require = createRequire(path.join(process.env.SW_NODE_MODULES, 'x.js'));
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const lighthouse = await import(pathToFileURL(require.resolve('lighthouse')).href);

// A practice log of one game, so that the report has cards to show.
const kLog = [
  'started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,' +
    'carries,mistake',
  '2027-01-15T13:30:00+05:30,1,+,10-99,,47,38,85,85,1,0,6.2,0,1,',
  '2027-01-15T13:30:00+05:30,2,-,10-99,,52,17,35,45,0,1,12.3,2,412,borrow forgotten',
].join('\r\n') + '\r\n';

// axe-core's violations in a page, one line each: the rule and where.
async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    // (Two rules axe leaves out unless asked: the size of what a finger
    // presses, and a control's name holding the words it shows.)
    const r = await window.axe.run(document, {
      resultTypes: ['violations'],
      rules: { 'target-size': { enabled: true }, 'label-content-name-mismatch': { enabled: true } },
    });
    return r.violations.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`));
  });
}

// The checks of Lighthouse's accessibility audit that fail in the page as
// it stands. (One audit at a time: Lighthouse keeps state of its own while
// it runs, and two at once in a process fail without a word.)
let lighthouseTurn = Promise.resolve();
function lighthouseFailures(page) {
  const run = lighthouseTurn.then(() => lighthouseAudit(page));
  lighthouseTurn = run.catch(() => {});
  return run;
}

async function lighthouseAudit(page) {
  const flow = await lighthouse.snapshot(page, {
    config: {
      extends: 'lighthouse:default',
      settings: { onlyCategories: ['accessibility'], screenEmulation: { disabled: true } },
    },
    flags: { logLevel: 'error' },
  });
  const lhr = flow.lhr;
  assert.equal(lhr.runtimeError, undefined, 'Lighthouse ran');
  return lhr.categories.accessibility.auditRefs
    .map((ref) => lhr.audits[ref.id])
    .filter((a) => a.score !== null && a.score < 1)
    .map((a) => `${a.id}: ${a.title}`);
}

// Expects no violation from either tool where the page stands.
async function expectAccessible(page, what) {
  assert.deepEqual(await axeViolations(page), [], what + ': axe-core');
  assert.deepEqual(await lighthouseFailures(page), [], what + ': Lighthouse');
}

// Opens the page with a practice log in its storage, at the size of a
// laptop's browser window or of a phone's by touch.
async function openAt(t, size, touch) {
  const browser = await new Browser().start();
  t.after(() => browser.close());
  return browser.open('shirewise', 'test', {
    viewport: { width: size.width, height: size.height },
    beforeLoad: async (page) => {
      if (touch) {
        const cdp = await page.createCDPSession();
        await cdp.send('Emulation.setDeviceMetricsOverride',
                       { width: size.width, height: size.height, deviceScaleFactor: 1, mobile: true });
        await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      }
      await page.evaluateOnNewDocument((log) => {
        localStorage.setItem('shirewise/practice.csv', btoa(log));
      }, kLog);
    },
  });
}

// Waits for the main menu ("Do You Need Instructions?").
async function reachMainMenu(s) {
  await passNotice(s);
  await passTitle(s);
  await s.settle('the main menu',
                 () => s.at(3, 1, 'SHIRE WISE (TM) v. 1.21') && s.at(52, 12, '  Quit Now  '));
}

describe('the page for assistive tools', { concurrency: parallel }, () => {
  for (const [what, size, touch] of [
    ['a laptop\'s browser window', { width: 1280, height: 657 }, false],
    ['a phone by touch, its keys shown', { width: 390, height: 844 }, true],
  ]) {
    test(`the main menu in ${what}: no violation`, { timeout: 180000 }, async (t) => {
      const s = await openAt(t, size, touch);
      await reachMainMenu(s);
      if (touch) assert.equal(await s.page.$eval('#keys', (e) => e.hidden), false, 'keys shown');
      await expectAccessible(s.page, 'the main menu');
      assert.deepEqual(s.errors, []);
    });
  }

  test('the parents\' corner open, and the practice report opened from it: no violation',
       { timeout: 180000 }, async (t) => {
    const s = await openAt(t, { width: 1280, height: 657 }, false);
    await reachMainMenu(s);
    await s.page.click('#parents summary');
    await s.page.waitForFunction(() => document.getElementById('parents').open);
    await expectAccessible(s.page, 'the parents\' corner');
    const opened = s.page.browser().waitForTarget((target) => target.url().startsWith('blob:'),
                                                  { timeout: 15000 });
    await s.page.click('::-p-aria(Practice report)');
    const report = await (await opened).page();
    await report.setViewport({ width: 1280, height: 657 });
    await report.waitForSelector('footer');
    const text = await report.$eval('main', (e) => e.textContent);
    assert.match(text, /2 cards so far/, 'the report of the log: ' + text.slice(0, 400));
    await expectAccessible(report, 'the practice report');
    assert.deepEqual(s.errors, []);
  });
});
