// SPDX-License-Identifier: GPL-3.0-or-later
// The page in the other engines of a family's browsers: Firefox ESR and
// WebKitGTK (Safari's engine, as on every iPad). In a laptop's window each
// shows the screen as large as fits, drawn sharp at the whole multiple
// above, plays to the main menu with the canvas equal to the model, and
// shows its blinking row in the VGA's phases while the program sleeps.
// Skipped (with the reason) where an engine is not installed.
import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { engineMissing, startEngine } from './engines.mjs';
import { expectCanvasIsModel, passNotice, passTitle } from './steps.mjs';
import { Page, pageDir, parallel } from './support.mjs';

// The VGA's phases at the page's clock (ms), as in page_test.mjs: blinking
// text 16 frames shown, 16 hidden, at 70.086 frames a second.
const vgaFrame = (ms) => Math.floor((Math.floor(ms * 1000) * 70086) / 1e9);
const vgaPhaseStart = (ms) => (Math.floor(vgaFrame(ms) / 16) * 16 * 1e9) / 70086 / 1000;

describe('the page in Firefox and WebKitGTK', { concurrency: parallel }, () => {
  for (const name of ['firefox', 'webkit']) {
    test(`${name}: a laptop's window shows the screen at 1139x633, drawn at 2x; ` +
         'the main menu blinks in the VGA\'s phases while the program sleeps',
         { skip: engineMissing(name) || false, timeout: 180000 }, async (t) => {
      const engine = await startEngine(name);
      t.after(() => engine.stop());
      const url = pathToFileURL(path.join(pageDir, 'shirewise.html')).href + '?test';
      const s = new Page(await engine.open(url, { width: 1280, height: 657 }));
      await s.refresh();
      await passNotice(s);
      const box = await s.page.evaluate(() => {
        const e = document.getElementById('screen'), r = e.getBoundingClientRect();
        return { w: r.width, h: r.height, width: e.width, height: e.height, ratio: devicePixelRatio };
      });
      assert.equal(box.ratio, 1);
      assert.ok(Math.abs(box.w - 720 * 633 / 400) < 0.5 && Math.abs(box.h - 633) < 0.5,
                'as large as fits: ' + JSON.stringify(box));
      assert.deepEqual([box.width, box.height], [1440, 800], 'drawn at 2x');
      await passTitle(s);
      await s.settle('the main menu',
                     () => s.at(3, 1, 'SHIRE WISE (TM) v. 1.21') && s.at(52, 12, '  Quit Now  '));
      assert.ok(s.blink(3, 25), 'the bottom row is blinking text');
      const watched = await s.page.evaluate(async () => {
        const sleep = Module.sw.sleep;
        let woke = 0;
        Module.sw.sleep = (...a) => { woke++; return sleep(...a); };
        const from = swTest.phaseLog.length;
        await new Promise((r) => setTimeout(r, 1500));
        Module.sw.sleep = sleep;
        return { woke, changes: swTest.phaseLog.slice(from) };
      });
      assert.equal(watched.woke, 0, 'the program slept through the blinks');
      assert.ok(watched.changes.length >= 5 && watched.changes.length <= 8,
                `${watched.changes.length} blinks in 1.5 s`);
      for (const c of watched.changes) {
        const late = c.at - vgaPhaseStart(c.at);
        assert.ok(late >= 0 && late < 40, `a blink shown ${late.toFixed(1)} ms after its phase began`);
        assert.equal(c.textOn, Math.floor(vgaFrame(c.at) / 16) % 2 === 0, `the phase at ${c.at}`);
      }
      await expectCanvasIsModel(s, 'the main menu, blinking');
    });
  }
});
