// SPDX-License-Identifier: GPL-3.0-or-later
// The page on phones and tablets, in headless Chromium with touch emulation:
// at each size the screen and the page's own keys where they belong, large
// enough for a child's finger, and a whole game of five played by taps only
// (the honor roll's name through the device keyboard's field), its records
// byte for byte those of the headless host for the same keys, a tap on
// "play again" starting a new game, and the review after a reload.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { kWall, le16, playWholeGame } from './game_steps.mjs';
import { choose, kWhereTo, passNotice, passTitle, reachWhereTo } from './steps.mjs';
import { Browser, parallel, replay, sleep } from './support.mjs';

// The page's keys, by what they type, and their names for assistive tools
// (each holds the word the key shows, so that a name said out loud finds it).
const kKeys = ['1', '2', '3', 'Up', '4', '5', '6', 'Down', '7', '8', '9', 'Escape',
               'Backspace', '0', 'Enter', 'Letters'];
const kNames = ['1', '2', '3', 'Up', '4', '5', '6', 'Down', '7', '8', '9', 'Esc',
                'Backspace', '0', 'Enter', 'ABC (letters)'];

// What each key a step presses is on the page's keys (any key will do where
// the game asks for one, so a letter there is Enter).
const kTapFor = {
  Enter: 'Enter', ArrowDown: 'Down', ArrowUp: 'Up', Backspace: 'Backspace', Escape: 'Escape',
};

// Opens a page as a touch device of the given size sees it, and makes the
// page's s.press and s.type taps on its keys and text from the device keyboard.
async function openTouch(browser, name, query, size) {
  let cdp = null;
  const s = await browser.open(name, query, {
    viewport: { width: size.width, height: size.height },
    beforeLoad: async (page) => {
      cdp = await page.createCDPSession();
      await cdp.send('Emulation.setDeviceMetricsOverride', {
        width: size.width, height: size.height, deviceScaleFactor: 1, mobile: true,
      });
      await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    },
  });
  s.cdp = cdp;
  s.tapAt = async (x, y) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  s.tap = async (key) => {
    const r = await s.page.$eval(`#keys button[data-key="${key}"]`, (e) => {
      const b = e.getBoundingClientRect();
      return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
    });
    await s.tapAt(r.x, r.y);
  };
  s.press = async (...names) => {
    for (const n of names) await s.tap(kTapFor[n] || (/^[0-9]$/.test(n) ? n : 'Enter'));
  };
  s.type = async (text) => {
    await s.tap('Letters');
    await s.page.waitForFunction(
      () => document.activeElement === document.getElementById('typing'));
    for (const c of text) await cdp.send('Input.insertText', { text: c });
  };
  return s;
}

// Where the screen and each key stand (CSS pixels).
async function placesOf(s) {
  return s.page.evaluate(() => {
    const rect = (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height };
    };
    return {
      screen: rect(document.getElementById('screen')),
      keys: Array.from(document.querySelectorAll('#keys button'))
        .map((b) => ({
          label: b.dataset.key, name: b.getAttribute('aria-label') || b.textContent,
          shows: b.textContent, ...rect(b),
        })),
      parents: rect(document.querySelector('#parents summary')),
      scrollY: window.scrollY,
      zoom: window.visualViewport ? window.visualViewport.scale : 1,
    };
  });
}

const kSizes = [
  { what: 'phone portrait', width: 390, height: 844, portrait: true },
  { what: 'phone landscape', width: 844, height: 390, portrait: false },
  { what: 'tablet portrait', width: 820, height: 1180, portrait: true },
  { what: 'Chromebook', width: 1366, height: 768, portrait: false },
];

describe('the page by touch', { concurrency: parallel }, () => {
  for (const size of kSizes) {
    test(`${size.what} ${size.width}x${size.height}: the screen as large as the space beside ` +
         'its keys, keys for a finger, nothing scrolls or zooms', async (t) => {
      const browser = await new Browser().start();
      t.after(() => browser.close());
      const s = await openTouch(browser, 'shirewise', 'test', size);
      await s.settle('the notice screen',
                     () => s.bg(78, 18) === 3 && s.text(38, 17, 10) !== ' '.repeat(10));
      const p = await placesOf(s);
      const { screen } = p;
      assert.deepEqual(p.keys.map((k) => k.label), kKeys, 'every key');
      assert.deepEqual(p.keys.map((k) => k.name), kNames, 'every key named for assistive tools');
      for (const k of p.keys) {
        if (/^[A-Za-z]+$/.test(k.shows)) {
          assert.ok(k.name.includes(k.shows), `${k.label}'s name "${k.name}" says "${k.shows}"`);
        }
      }
      // The parents' corner opens under a finger as the keys do, off the screen and the keys.
      const corner = p.parents;
      assert.ok(corner.h >= 48 && corner.w >= 48, `"For parents" is ${corner.w}x${corner.h}`);
      assert.ok(corner.y + corner.h <= size.height + 0.5, '"For parents" on the page');
      for (const r of [screen, ...p.keys]) {
        const apart = corner.x >= r.x + r.w || corner.x + corner.w <= r.x ||
                      corner.y >= r.y + r.h || corner.y + corner.h <= r.y;
        assert.ok(apart, '"For parents" is over nothing else: ' + JSON.stringify([corner, r]));
      }
      for (const k of p.keys) {
        assert.ok(k.w >= 48 && k.h >= 48, `${k.label} is ${k.w}x${k.h}`);
        assert.ok(k.x >= 0 && k.y >= 0 && k.x + k.w <= size.width && k.y + k.h <= size.height,
                  `${k.label} on the page`);
        const apart = k.x >= screen.x + screen.w || k.x + k.w <= screen.x ||
                      k.y >= screen.y + screen.h || k.y + k.h <= screen.y;
        assert.ok(apart, `${k.label} is not over the screen`);
      }
      assert.ok(Math.abs(screen.w / screen.h - 720 / 400) < 0.005, 'the screen keeps its shape');
      assert.ok(screen.x >= 0 && screen.y >= 0 && screen.x + screen.w <= size.width + 0.5 &&
                screen.y + screen.h <= size.height + 0.5, 'all of the screen shows');
      const keysLeft = Math.min(...p.keys.map((k) => k.x)),
        keysTop = Math.min(...p.keys.map((k) => k.y));
      if (size.portrait) {
        assert.ok(Math.abs(screen.w - size.width) < 0.5, 'the full width');
        assert.ok(Math.abs(screen.y) < 0.5, 'at the top');
        assert.ok(keysTop >= screen.y + screen.h, 'the keys below');
      } else {
        assert.ok(keysLeft >= screen.x + screen.w, 'the keys beside');
        assert.ok(Math.abs(screen.h - size.height) < 0.5 || keysLeft - (screen.x + screen.w) <= 16,
                  `as large as the space beside the keys allows: ${JSON.stringify(screen)}, ` +
                  `keys from ${keysLeft}`);
      }
      // A swipe and a double tap on the screen neither scroll nor zoom the page.
      const mid = { x: screen.x + screen.w / 2, y: screen.y + screen.h / 2 };
      await s.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [mid] });
      for (let k = 1; k <= 5; k++) {
        await s.cdp.send('Input.dispatchTouchEvent',
                         { type: 'touchMove', touchPoints: [{ x: mid.x, y: mid.y - 40 * k }] });
      }
      await s.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await s.tapAt(mid.x, mid.y);
      await s.tapAt(mid.x, mid.y);
      await sleep(400);
      const after = await placesOf(s);
      assert.equal(after.scrollY, 0, 'no scroll');
      assert.equal(after.zoom, 1, 'no zoom');
      assert.deepEqual(after.screen, screen, 'the screen stays where it is');
      const style = await s.page.evaluate(() => {
        const key = getComputedStyle(document.querySelector('#keys button'));
        return { touch: key.touchAction, select: getComputedStyle(document.body).userSelect };
      });
      assert.deepEqual(style, { touch: 'none', select: 'none' },
                       'the keys out of the browser\'s gestures, no selection on a long press');
      assert.deepEqual(s.errors, []);
      if (process.env.SW_WEB_SHOTS) {
        const shot = await s.cdp.send('Page.captureScreenshot', { format: 'png' });
        (await import('node:fs')).writeFileSync(
          path.join(process.env.SW_WEB_SHOTS, `touch-${size.width}x${size.height}.png`),
          Buffer.from(shot.data, 'base64'));
      }
    });
  }

  // The longest a note of the corner grows: a records file refused whole, each of its files named.
  const kLongNote = 'That file was not loaded: some of it is not what SHIRE WISE keeps; nothing was ' +
    'changed. ' + ('The honor roll of multiplication 10-99 (hallfame.m99): place 1 is a game of 7 ' +
    'problems, where a game has 5, 10, 15 or 20. ').repeat(13);
  for (const size of [...kSizes, { what: 'small phone', width: 320, height: 568, portrait: true }]) {
    test(`${size.what} ${size.width}x${size.height}: the parents' corner open stands on the page, ` +
         'its buttons for a finger, side by side, a long note scrolling inside it', async (t) => {
      const browser = await new Browser().start();
      t.after(() => browser.close());
      const s = await openTouch(browser, 'shirewise', 'test', size);
      await s.settle('the notice screen', () => s.bg(78, 18) === 3);
      const summary = await s.page.$eval('#parents summary', (e) => {
        const b = e.getBoundingClientRect();
        return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
      });
      await s.tapAt(summary.x, summary.y);
      await s.page.waitForFunction(() => document.getElementById('parents').open);
      // Where the corner and its controls stand, with the note as it is. (It
      // keeps from the page's right edge what it keeps from its left.)
      const places = () => s.page.evaluate(() => {
        const rect = (e) => {
          const r = e.getBoundingClientRect();
          return { x: r.x, y: r.y, w: r.width, h: r.height, name: e.textContent.replace(/\s+/g, ' ') };
        };
        const corner = document.getElementById('parents');
        return {
          corner: rect(corner), scrolls: corner.scrollHeight > corner.clientHeight + 1,
          overflow: getComputedStyle(corner).overflowY,
          controls: Array.from(corner.querySelectorAll('summary, button')).map(rect),
        };
      });
      const onPage = (r) => r.x >= -0.5 && r.y >= -0.5 && r.x + r.w <= size.width - r.x + 0.5 &&
        r.y + r.h <= size.height + 0.5;
      const open = await places();
      assert.ok(onPage(open.corner), 'the corner on the page: ' + JSON.stringify({ ...open.corner, name: '' }));
      assert.ok(!open.scrolls, 'the corner shows all of itself');
      assert.equal(open.controls.length, 8, 'the summary and seven buttons');
      for (const [i, c] of open.controls.entries()) {
        assert.ok(c.w >= 24 && c.h >= 24, `"${c.name}" is ${c.w}x${c.h}`);
        assert.ok(c.x >= open.corner.x && c.x + c.w <= open.corner.x + open.corner.w &&
                  c.y >= open.corner.y && c.y + c.h <= open.corner.y + open.corner.h,
                  `"${c.name}" inside the corner: ${JSON.stringify([c, open.corner])}`);
        for (const d of open.controls.slice(i + 1)) {
          const apart = c.x >= d.x + d.w || c.x + c.w <= d.x || c.y >= d.y + d.h || c.y + c.h <= d.y;
          assert.ok(apart, `"${c.name}" and "${d.name}" apart`);
        }
      }
      await s.page.evaluate((text) => { document.getElementById('parents-note').textContent = text; },
                            kLongNote);
      const long = await places();
      const { name, ...box } = long.corner;
      assert.ok(onPage(box), 'with a long note, the corner on the page: ' + JSON.stringify(box));
      assert.ok(!long.scrolls || long.overflow === 'auto', 'what does not fit scrolls');
      assert.ok(long.controls[0].y >= long.corner.y - 0.5, '"For parents" at the corner\'s top');
      if (process.env.SW_WEB_SHOTS) {
        const shot = await s.cdp.send('Page.captureScreenshot', { format: 'png' });
        (await import('node:fs')).writeFileSync(
          path.join(process.env.SW_WEB_SHOTS, `corner-${size.width}x${size.height}.png`),
          Buffer.from(shot.data, 'base64'));
      }
      assert.deepEqual(s.errors, []);
    });
  }

  for (const size of [kSizes[0], kSizes[1]]) {
    test(`${size.what}: a whole game of five by taps only, its records byte for byte, ` +
         'play again, and the review after a reload', async (t) => {
      const browser = await new Browser().start();
      t.after(() => browser.close());
      const s = await openTouch(browser, 'shirewise', 'test&wall=' + kWall + '&mix=0', size);
      const tally = await playWholeGame(s, 'ALICE');
      assert.deepEqual(s.errors, []);
      if (process.env.SW_WEB_SHOTS) {
        const shot = await s.cdp.send('Page.captureScreenshot', { format: 'png' });
        (await import('node:fs')).writeFileSync(
          path.join(process.env.SW_WEB_SHOTS, `touch-ended-${size.width}x${size.height}.png`),
          Buffer.from(shot.data, 'base64'));
      }
      const stored = await s.storedRecords();
      const fame = stored['hallfame.a99'];
      assert.equal(le16(fame, 0), tally.score);
      assert.equal(fame.subarray(60, 66).toString('latin1'), 'ALICE\0',
                   'the name typed on the device keyboard');
      // The taps were the key words the keyboard gives: the headless host's
      // game with the same keys writes the same records.
      const dir = mkdtempSync(path.join(tmpdir(), 'sw-web-touch-'));
      t.after(() => rmSync(dir, { recursive: true, force: true }));
      const r = replay(await s.typed(), kWall, false, dir);
      assert.equal(r.status, 0, r.out);
      const written =
        Object.fromEntries(readdirSync(dir).map((f) => [f, readFileSync(path.join(dir, f))]));
      for (const f of ['hallfame.a99', 'setup.dat']) {
        assert.ok(written[f].equals(stored[f]), f + ' byte for byte');
      }

      // A tap on the line starts a new game in the same page.
      const again = await s.page.$eval('#again', (e) => {
        const b = e.getBoundingClientRect();
        return { x: b.x + b.width / 2, y: b.y + b.height / 2, w: b.width, h: b.height };
      });
      assert.ok(again.h >= 48, 'the play-again button is large enough for a finger');
      await s.tapAt(again.x, again.y);
      await s.page.waitForFunction(
        () => document.getElementById('status').hidden && window.swTest.ended === null);
      await passNotice(s);
      await passTitle(s);
      await reachWhereTo(s);
      await choose(s, kWhereTo, 54, 18, 2, 6, 0);
      await s.settle('the review with the entry, in the new game', () => s.contains('ALICE'));

      await s.page.reload();
      s.errors.length = 0;
      await passNotice(s);
      await passTitle(s);
      await reachWhereTo(s);
      await choose(s, kWhereTo, 54, 18, 2, 6, 0);
      await s.settle('the review with the entry, after a reload', () => s.contains('ALICE'));
      assert.deepEqual(s.errors, []);
    });
  }
});
