// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game in headless Chromium: the screen scaled by whole
// numbers and centred, shown pixel for pixel; the keys the page keeps from
// the browser; records from a damaged or refused storage; full screen.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { runSetupPanel } from './game_steps.mjs';
import {
  choose, expectCanvasIsModel, kWhereTo, passNotice, passTitle, reachWhereTo,
} from './steps.mjs';
import { Browser, decodePng, parallel, renderNatively, sleep } from './support.mjs';

// Opens a page in a browser of its own, closed after the test.
async function openPage(t, query, options) {
  const browser = await new Browser().start();
  t.after(() => browser.close());
  return { browser, s: await browser.open('shirewise', query, options) };
}

// Waits for the notice screen, drawn whole and still.
const reachNotice = (s) => s.settle(
  'the notice screen', () => s.bg(78, 18) === 3 && s.text(38, 17, 10) !== ' '.repeat(10));

// The pixels of a screenshot that differ from the picture want (720x400
// RGB) shown at a whole scale in the screen's box: how many, and the first.
function shownFaults(shot, box, ratio, scale, want) {
  const x0 = Math.round(box.x * ratio), y0 = Math.round(box.y * ratio);
  let faults = 0, first = null;
  for (let y = Math.max(0, -y0); y < Math.min(400 * scale, shot.height - y0); y++)
    for (let x = Math.max(0, -x0); x < Math.min(720 * scale, shot.width - x0); x++) {
      const i = ((y0 + y) * shot.width + x0 + x) * 3,
        j = (Math.floor(y / scale) * 720 + Math.floor(x / scale)) * 3;
      if (shot.rgb[i] !== want[j] || shot.rgb[i + 1] !== want[j + 1] ||
          shot.rgb[i + 2] !== want[j + 2]) {
        if (!faults) first = [x, y];
        faults++;
      }
    }
  return { faults, first };
}

// The share of the pixels of the screen's box in a screenshot that are in
// the picture's own colours (a picture smoothed the whole way has far fewer:
// it blurs the letters' edges into colours of their own).
async function ownColours(s, box) {
  const c = await s.canvas();
  const colours = new Set();
  for (let i = 0; i < c.rgb.length; i += 3) {
    colours.add((c.rgb[i] << 16) | (c.rgb[i + 1] << 8) | c.rgb[i + 2]);
  }
  const shot = decodePng(await s.page.screenshot({
    clip: { x: box.x, y: box.y, width: Math.floor(box.w), height: Math.floor(box.h) },
  }));
  let own = 0;
  for (let i = 0; i < shot.rgb.length; i += 3) {
    if (colours.has((shot.rgb[i] << 16) | (shot.rgb[i + 1] << 8) | shot.rgb[i + 2])) own++;
  }
  return own / (shot.rgb.length / 3);
}

// The screen canvas's box on the page (CSS pixels) and its own size.
const screenBox = (s) => s.page.$eval('#screen', (e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, w: r.width, h: r.height, width: e.width, height: e.height };
});

describe('the page', { concurrency: parallel }, () => {
  // Window size, device pixel ratio -> the scale in device pixels (the
  // screen as large as fits above the parents' strip) and the whole
  // multiple the picture is drawn at before the browser smooths it down
  // (1 where the scale is whole: shown pixel for pixel).
  const layouts = [
    { viewport: { width: 1440, height: 900, deviceScaleFactor: 1 }, scale: 2, prescale: 1 },
    { viewport: { width: 720, height: 500, deviceScaleFactor: 1 }, scale: 1, prescale: 1 },
    { viewport: { width: 2160, height: 1300, deviceScaleFactor: 1 }, scale: 3, prescale: 1 },
    { viewport: { width: 720, height: 450, deviceScaleFactor: 2 }, scale: 2, prescale: 1 },
    // A laptop's browser window: a screen of 1139x633, drawn at 2x.
    { viewport: { width: 1280, height: 657, deviceScaleFactor: 1 }, scale: 633 / 400, prescale: 2 },
    { viewport: { width: 1000, height: 700, deviceScaleFactor: 1 }, scale: 1000 / 720, prescale: 2 },
    { viewport: { width: 2200, height: 1250, deviceScaleFactor: 1 }, scale: 2200 / 720, prescale: 4 },
    { viewport: { width: 800, height: 500, deviceScaleFactor: 2 }, scale: 1600 / 720, prescale: 3 },
  ];
  for (const { viewport, scale, prescale } of layouts) {
    const whole = prescale === 1;
    test(`a ${viewport.width}x${viewport.height} window at ${viewport.deviceScaleFactor}x ` +
         `shows the screen as large as fits, at ${scale.toFixed(3)}x, centred on black, ` +
         (whole ? 'pixel for pixel' : `sharp (drawn at ${prescale}x)`), async (t) => {
      const { browser, s } = await openPage(t, 'test', { viewport });
      await reachNotice(s);
      const box = await screenBox(s);
      const ratio = viewport.deviceScaleFactor;
      assert.ok(Math.abs(box.w * ratio - 720 * scale) < 1, 'width in device pixels ' + box.w);
      assert.ok(Math.abs(box.h * ratio - 400 * scale) < 1, 'height in device pixels ' + box.h);
      assert.ok(Math.abs(box.x * 2 + box.w - viewport.width) <= 1, 'centred across');
      // (The strip at the bottom holds the parents' corner and the credit.)
      assert.ok(Math.abs(box.y * 2 + box.h - (viewport.height - 24)) <= 1, 'centred down');
      assert.deepEqual([box.width, box.height], [720 * prescale, 400 * prescale],
                       'the canvas holds the picture at ' + prescale + 'x');
      const background =
        await s.page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      assert.equal(background, 'rgb(0, 0, 0)');
      assert.deepEqual(s.errors, []);
      if (!whole) {
        // Sharp: far more pixels in the picture's own colours than when the
        // 720x400 picture is smoothed the whole way.
        const sharp = await ownColours(s, box);
        const smoothed = await browser.open('shirewise', 'test&prescale=1', { viewport });
        await reachNotice(smoothed);
        const share = await ownColours(smoothed, await screenBox(smoothed));
        assert.ok(sharp > share + 0.12,
                  `${(100 * sharp).toFixed(1)} % of the pixels in the picture's own colours, ` +
                  `smoothed ${(100 * share).toFixed(1)} %`);
        return;
      }
      // What the window shows: every screen pixel a scale x scale square of the model's pixel.
      const c = await s.canvas();
      const shot = decodePng(await s.page.screenshot({ captureBeyondViewport: false }));
      const { faults, first } = shownFaults(
        shot, box, ratio, scale, renderNatively(c.model, c.frame.textOn, c.frame.cursorOn));
      assert.equal(faults, 0, `window pixels that differ from the model (first at ${first}, ` +
                              `box ${JSON.stringify(box)}, shot ${shot.width}x${shot.height})`);
    });
  }

  test('the program unpacks with the page\'s own inflater as with the browser\'s, ' +
       'for browsers that lack one', async (t) => {
    const { s } = await openPage(t, 'test&inflate=own');
    await passNotice(s);
    await passTitle(s);
    await reachWhereTo(s);
    assert.deepEqual(s.errors, []);
  });

  test('a window smaller than the screen shows all of it, scaled down and centred', async (t) => {
    const viewport = { width: 700, height: 380, deviceScaleFactor: 1 };
    const { s } = await openPage(t, 'test', { viewport });
    await reachNotice(s);
    const box = await s.page.$eval('#screen', (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height };
    });
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.w <= viewport.width + 0.5 &&
              box.y + box.h <= viewport.height + 0.5, 'inside the window');
    assert.ok(Math.abs(box.w / box.h - 720 / 400) < 0.01, 'the screen keeps its shape');
    assert.ok(Math.abs(box.w - 700) < 1 || Math.abs(box.h - 356) < 1,
              'as large as fits above the parents\' strip');
    assert.ok(Math.abs(box.x * 2 + box.w - viewport.width) <= 1 &&
              Math.abs(box.y * 2 + box.h - (viewport.height - 24)) <= 1, 'centred');
    assert.deepEqual(s.errors, []);
  });

  test('the keys the game uses are kept from the browser; ' +
       'reload, full screen and shortcuts are not', async (t) => {
    const { s } = await openPage(t, 'test');
    await reachNotice(s);
    await s.page.evaluate(() => {
      window.kept = {};
      window.addEventListener('keydown', (e) => {
        const name = (e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') +
                     (e.shiftKey && e.code !== 'Digit1' ? 'Shift+' : '') + e.code;
        window.kept[name] = e.defaultPrevented;
      });
    });
    const kept = ['Backspace', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageDown',
                  'Home', 'End', 'Space', 'Tab', 'Enter', 'Escape', 'F1', 'F3', 'F10', 'F12',
                  'Slash', 'Quote', 'KeyA', 'Numpad5'];
    for (const code of kept) await s.page.keyboard.press(code);
    // The browser's: reload (F5, Ctrl+R, Ctrl+Shift+R and a Chromebook's reload
    // key), full screen, and every shortcut with Ctrl or Alt.
    for (const code of ['F5', 'F11']) await s.page.keyboard.press(code);
    const cdp = await s.page.createCDPSession();
    for (const [code, vk] of [['BrowserRefresh', 168], ['BrowserBack', 166],
                              ['AudioVolumeUp', 175]]) {
      for (const type of ['rawKeyDown', 'keyUp']) {
        await cdp.send('Input.dispatchKeyEvent',
                       { type, code, key: code, windowsVirtualKeyCode: vk });
      }
    }
    const chord = async (mods, code) => {
      for (const m of mods) await s.page.keyboard.down(m);
      await s.page.keyboard.press(code);
      for (const m of [...mods].reverse()) await s.page.keyboard.up(m);
    };
    await chord(['Control'], 'KeyR');
    await chord(['Control', 'Shift'], 'KeyR');
    await chord(['Control'], 'Digit1');
    await chord(['Control'], 'KeyW');
    await chord(['Alt'], 'ArrowLeft');
    await chord(['Alt'], 'KeyF');
    const got = await s.page.evaluate(() => window.kept);
    for (const code of kept) assert.equal(got[code], true, code + ' is kept from the browser');
    for (const code of ['F5', 'F11', 'BrowserRefresh', 'BrowserBack', 'AudioVolumeUp',
                        'Ctrl+KeyR', 'Ctrl+Shift+KeyR', 'Ctrl+Digit1', 'Ctrl+KeyW',
                        'Alt+ArrowLeft', 'Alt+KeyF']) {
      assert.equal(got[code], false, code + ' is left to the browser');
    }
    // None of the browser's keys reached the game.
    const words = (await s.typed()).map((k) => k.word);
    assert.equal(words.length, kept.length - 1,
                 'each of the game\'s keys but the keypad\'s 5 gave a key word: ' +
                 words.map((w) => w.toString(16)));
    assert.deepEqual(s.errors, []);
  });

  test('a French or German layout types what it types there: ' +
       'the key word comes from the browser\'s key', async (t) => {
    const { s } = await openPage(t, 'test');
    await reachNotice(s);
    // [what, the keydown's init, the key word the game gets (0: none, and the
    // key is left to the browser)]
    const cases = [
      ['fr: Shift+1 on the main row types 1', { code: 'Digit1', key: '1', shiftKey: true }, 0x0231],
      ['fr: the same key unshifted types &', { code: 'Digit1', key: '&' }, 0x0826],
      ['fr: e acute, in code page 437', { code: 'Digit2', key: '\u00e9' }, 0x0082],
      ['fr: AltGr+0 types @',
       { code: 'Digit0', key: '@', ctrlKey: true, altKey: true, modifierAltGraph: true }, 0x0340],
      ['fr: the keypad with Num Lock',
       { code: 'Numpad3', key: '3', modifierNumLock: true }, 0x5133],
      ['fr: the keypad without Num Lock', { code: 'Numpad3', key: 'PageDown' }, 0x5100],
      ['de: Y where US has Z', { code: 'KeyZ', key: 'y' }, 0x1579],
      ['de: sharp s', { code: 'Minus', key: '\u00df' }, 0x00e1],
      ['de: AltGr+Q types @',
       { code: 'KeyQ', key: '@', altKey: false, modifierAltGraph: true }, 0x0340],
      ['de: the euro sign, not in code page 437',
       { code: 'KeyE', key: '\u20ac', modifierAltGraph: true }, 0],
      ['de: a dead key', { code: 'Equal', key: 'Dead' }, 0],
      ['Ctrl+Alt+T without AltGr is the system\'s',
       { code: 'KeyT', key: 't', ctrlKey: true, altKey: true }, 0],
    ];
    const got = await s.page.evaluate((cases) => {
      const out = [];
      for (const [, init] of cases) {
        const before = window.swTest.typed.length;
        const e = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
        window.dispatchEvent(e);
        out.push({ kept: e.defaultPrevented, queued: window.swTest.keysWaiting(), before });
      }
      return out;
    }, cases);
    // Let the program take them all, then read the words in order.
    await s.page.waitForFunction(() => window.swTest.keysWaiting() === 0);
    const words = (await s.typed()).map((k) => k.word);
    const want = cases.map((c) => c[2]).filter((w) => w !== 0);
    assert.deepEqual(words.map((w) => w.toString(16)), want.map((w) => w.toString(16)));
    cases.forEach(([what, , word], i) => {
      if (word !== 0) assert.ok(got[i].kept, what + ': kept from the browser');
    });
    assert.equal(got[11].kept, false, 'Ctrl+Alt+T is left to the system');
    assert.deepEqual(s.errors, []);
  });

  test('a double click puts the page in full screen and a second one takes it out', async (t) => {
    const { s } = await openPage(t, 'test');
    await reachNotice(s);
    const box = await s.page.$eval('#screen', (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await s.page.mouse.click(box.x, box.y, { clickCount: 2 });
    await s.page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 30000 });
    await s.page.mouse.click(box.x, box.y, { clickCount: 2 });
    await s.page.waitForFunction(() => document.fullscreenElement === null, { timeout: 30000 });
    assert.deepEqual(s.errors, []);
  });

  test('in full screen the screen fills the window, the shape kept, ' +
       'sharp at a scale that is not a whole number', async (t) => {
    // [window, the scale full screen fills it with, the whole multiple the
    // picture is drawn at first]
    const cases = [
      [{ width: 1366, height: 768 }, 1366 / 720, 2],
      [{ width: 1000, height: 700 }, 1000 / 720, 2],
      [{ width: 1920, height: 1080 }, 1920 / 720, 3],
      [{ width: 1440, height: 900 }, 2, 1],
    ];
    const browser = await new Browser().start();
    t.after(() => browser.close());
    let sharp = 0;  // the share of the sharp picture, to compare the smoothed one with
    for (const [viewport, scale, prescale] of cases)
    for (const smooth of prescale === 1 ? [false] : [false, true]) {
      const s = await browser.open('shirewise', smooth ? 'test&prescale=1' : 'test', { viewport });
      await reachNotice(s);
      await s.page.evaluate(() => document.documentElement.requestFullscreen());
      await s.page.waitForFunction(
        (w) => document.fullscreenElement !== null &&
               Math.abs(document.getElementById('screen').getBoundingClientRect().width - w) < 1,
        { timeout: 30000 }, 720 * scale);
      const box = await s.page.$eval('#screen', (e) => {
        const r = e.getBoundingClientRect();
        return { x: r.x, y: r.y, w: r.width, h: r.height };
      });
      const what = `${viewport.width}x${viewport.height}`;
      assert.ok(Math.abs(box.w - 720 * scale) < 1 && Math.abs(box.h - 400 * scale) < 1,
                what + ': as large as fits ' + JSON.stringify(box));
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.w <= viewport.width + 0.5 &&
                box.y + box.h <= viewport.height + 0.5, what + ': never cropped');
      assert.ok(Math.abs(box.x * 2 + box.w - viewport.width) <= 1 &&
                Math.abs(box.y * 2 + box.h - viewport.height) <= 1, what + ': centred');
      if (!smooth) {
        assert.equal(await s.page.evaluate(() => window.swTest.prescale()), prescale,
                     what + ': drawn at a whole multiple first');
      }
      const share = await ownColours(s, box);
      await s.page.close();
      if (smooth) {
        // Sharp: far more pixels in the picture's own colours than when
        // the 720x400 picture is smoothed the whole way, which blurs the
        // letters' edges into colours of their own.
        assert.ok(sharp > share + 0.12,
                  `${what}: ${(100 * sharp).toFixed(1)} % of the pixels in the picture's own ` +
                  `colours, smoothed ${(100 * share).toFixed(1)} %`);
        continue;
      }
      sharp = share;
      if (prescale === 1) {
        assert.ok(share > 0.999, `${what}: pixel for pixel (${(100 * share).toFixed(2)} %)`);
      }
    }
  });

  // The VGA's phases at the page's clock (ms): blinking text 16 frames shown,
  // 16 hidden, the cursor 8 drawn, 8 not, at 70.086 frames a second.
  const vgaFrame = (ms) => Math.floor((Math.floor(ms * 1000) * 70086) / 1e9);
  const vgaPhaseStart =
    (ms, frames) => (Math.floor(vgaFrame(ms) / frames) * frames * 1e9) / 70086 / 1000;

  // Watches the page for ms: the program's sleeps begun meanwhile and the phase changes shown.
  async function watchPhases(s, ms) {
    return s.page.evaluate(async (ms) => {
      const sleep = Module.sw.sleep;
      let woke = 0;
      Module.sw.sleep = (...a) => { woke++; return sleep(...a); };
      const from = swTest.phaseLog.length;
      await new Promise((r) => setTimeout(r, ms));
      Module.sw.sleep = sleep;
      return { woke, changes: swTest.phaseLog.slice(from) };
    }, ms);
  }

  // Each change was shown within 40 ms after the VGA's phase began, in that phase.
  function expectVgaTiming(changes, cursor, what) {
    for (const c of changes) {
      const late = c.at - vgaPhaseStart(c.at, cursor ? 8 : 16);
      assert.ok(late >= 0 && late < 40,
                `${what}: a change shown ${late.toFixed(1)} ms after its phase began`);
      assert.equal(c.textOn, Math.floor(vgaFrame(c.at) / 16) % 2 === 0,
                   `${what}: the text's phase at ${c.at}`);
      if (cursor) {
        assert.equal(c.cursorOn, Math.floor(vgaFrame(c.at) / 8) % 2 === 0,
                     `${what}: the cursor's phase at ${c.at}`);
      }
    }
  }

  test('the page shows blinking text and the cursor in the VGA\'s phases, on time, ' +
       'while the program sleeps', async (t) => {
    const { s } = await openPage(t, 'test');
    await passNotice(s);
    await passTitle(s);
    await reachWhereTo(s);
    // The main menu: its bottom row blinks, no cursor.
    const menu = await watchPhases(s, 1500);
    assert.equal(menu.woke, 0, 'the program slept through the blinks');
    assert.ok(menu.changes.length >= 5 && menu.changes.length <= 8,
              `${menu.changes.length} blinks in 1.5 s`);
    assert.ok(menu.changes.some((c) => c.textOn) && menu.changes.some((c) => !c.textOn),
              'shown and hidden');
    expectVgaTiming(menu.changes, false, 'the main menu');
    for (let k = 0; k < 3; k++) {
      await expectCanvasIsModel(s, 'the main menu, blinking');
      await sleep(130);
    }
    // A card waiting for its answer: the cursor blinks, twice as fast as text.
    await choose(s, kWhereTo, 54, 18, 0, 6, 0);
    await runSetupPanel(s);
    await s.settle('the first card', () => s.cursorShown() && s.m.cursorRow > 1);
    const card = await watchPhases(s, 1500);
    assert.equal(card.woke, 0, 'the program slept through the cursor\'s blinks');
    assert.ok(card.changes.length >= 11 && card.changes.length <= 15,
              `${card.changes.length} cursor changes in 1.5 s`);
    assert.ok(card.changes.some((c) => c.cursorOn) && card.changes.some((c) => !c.cursorOn),
              'drawn and not');
    expectVgaTiming(card.changes, true, 'the card');
    for (let k = 0; k < 4; k++) {
      await expectCanvasIsModel(s, 'the card, its cursor blinking');
      await sleep(70);
    }
    // What the window shows, the canvases laid over the changes included,
    // with the cursor drawn and not: the rows around the cursor, shot (small,
    // so quickly) while no change came.
    const box = await s.page.$eval('#screen', (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height };
    });
    assert.equal(box.w, 1440, 'the 1440x900 window shows the screen at 2x');
    // The picture's rows top to top + 47: the cursor's row in the middle.
    const top = (s.m.cursorRow - 2) * 16;
    const seen = new Set();
    for (let k = 0; k < 60 && seen.size < 2; k++) {
      const before = await s.page.evaluate(() => swTest.frame);
      const shot = decodePng(await s.page.screenshot({
        clip: { x: box.x, y: box.y + 2 * top, width: 1440, height: 96 },
      }));
      const after = await s.page.evaluate(() => swTest.frame);
      if (after.count !== before.count) continue;  // (a change came meanwhile)
      const want = renderNatively((await s.canvas()).model, after.textOn, after.cursorOn);
      let faults = 0;
      for (let y = 0; y < 96; y++)
        for (let x = 0; x < 1440; x++) {
          const i = (y * shot.width + x) * 3, j = ((top + (y >> 1)) * 720 + (x >> 1)) * 3;
          if (shot.rgb[i] !== want[j] || shot.rgb[i + 1] !== want[j + 1] ||
              shot.rgb[i + 2] !== want[j + 2]) faults++;
        }
      assert.equal(faults, 0,
                   `the card shown with the cursor ${after.cursorOn ? 'drawn' : 'not drawn'}: ` +
                   'pixels that differ from the model');
      seen.add(after.cursorOn);
    }
    assert.equal(seen.size, 2, 'the card seen with the cursor drawn and not');
    assert.deepEqual(s.errors, []);
  });

  test('with less motion asked for, blinking text stands still; ' +
       'the screen\'s text is offered to screen readers', async (t) => {
    const { s } = await openPage(t, 'test', {
      beforeLoad: (page) => page.emulateMediaFeatures([
        { name: 'prefers-reduced-motion', value: 'reduce' },
      ]),
    });
    await passNotice(s);
    await passTitle(s);
    await s.settle('the main menu',
                   () => s.at(3, 1, 'SHIRE WISE (TM) v. 1.21') && s.at(52, 12, '  Quit Now  '));
    assert.ok(s.blink(3, 25), 'the bottom row is blinking text');
    const count = await s.page.evaluate(() => window.swTest.frame.count);
    await sleep(1200);
    const frame = await s.page.evaluate(() => window.swTest.frame);
    assert.equal(frame.count, count, 'no frame drawn for a blink');
    assert.equal(frame.textOn, true, 'the blinking text shown');
    await expectCanvasIsModel(s, 'the main menu, steady');
    // Changed while the page is open, it takes effect at once, either way.
    await s.page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
    await s.page.waitForFunction(() => window.swTest.frame.textOn === false, { timeout: 2000 });
    await s.page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await sleep(100);
    assert.equal((await s.page.evaluate(() => window.swTest.frame)).textOn, true,
                 'shown again at once');
    await expectCanvasIsModel(s, 'the main menu, steady again');
    await s.page.waitForFunction(
      () => /Hit <Esc> to exit at Any Time\./.test(document.getElementById('reader').textContent),
      { timeout: 5000 });
    const reader = await s.page.$eval('#reader', (e) => ({
      live: e.getAttribute('aria-live'),
      text: e.textContent,
      x: e.getBoundingClientRect().x,
    }));
    assert.equal(reader.live, 'polite');
    assert.ok(reader.x < 0, 'off the screen');
    assert.ok(reader.text.includes('Do You Need Instructions?') ||
              reader.text.includes('Yes, Please!'), reader.text);
    assert.deepEqual(s.errors, []);
  });

  test('damaged records in the storage read as missing ones; a stored speaker switch is read back',
       async (t) => {
    const { s } = await openPage(t, 'test', {
      beforeLoad: (page) => page.evaluateOnNewDocument(() => {
        if (sessionStorage.getItem('seeded')) return;
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('shirewise/setup.dat', btoa('\x00'));
        localStorage.setItem('shirewise/hallfame.a99', '%%% not base64 %%%');
        localStorage.setItem('shirewise/hallfame.a09', btoa('\x05\x00\x01'));
        localStorage.setItem('shirewise/../escape', btoa('x'));
      }),
    });
    await passNotice(s);
    await passTitle(s);
    await reachWhereTo(s);
    assert.ok(s.at(54, 21, "Speaker's OFF"), 'the stored speaker switch' + s.dump());
    await choose(s, [' Start  Game ', '  Tutorial   ', 'Review Scores', "Speaker's OFF",
                     'Why Write It?'], 54, 18, 2, 6, 0);
    await s.settle('the review',
                   () => s.contains('ADDITION--10 to 99') && s.contains('ADDITION - up to 9'));
    assert.deepEqual(s.errors, []);
  });

  test('a browser that refuses storage plays with records for the visit only', async (t) => {
    const { s } = await openPage(t, 'test', {
      beforeLoad: (page) => page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'localStorage', {
          get() { throw new DOMException('The user denied storage', 'SecurityError'); },
        });
      }),
    });
    await passNotice(s);
    await passTitle(s);
    await reachWhereTo(s);
    // The speaker switch is written to setup.dat and lasts for the visit.
    await choose(s, kWhereTo, 54, 18, 3, 6, 0);
    await s.settle('the switch turned off', () => s.at(54, 21, "Speaker's OFF"));
    assert.deepEqual(s.errors, []);
    // A new visit starts with the speaker on again (the page asks before it
    // is reloaded, as the switch would be lost).
    const asked = [];
    s.page.on('dialog', (d) => {
      asked.push(d.type());
      return d.accept();
    });
    await s.page.reload();
    assert.deepEqual(asked, ['beforeunload']);
    s.errors.length = 0;
    await passNotice(s);
    await passTitle(s);
    await reachWhereTo(s);
    assert.ok(s.at(54, 21, 'Speaker is ON'), s.dump());
    assert.deepEqual(s.errors, []);
  });

  test('a table another tab of the game has written since is read again when the game opens it',
       async (t) => {
    const { browser, s } = await openPage(t, 'test');
    await passNotice(s);
    await passTitle(s);
    await reachWhereTo(s);
    // Another tab (of the same page, so of the same storage) records a game of BOB's.
    const other = await browser.browser.newPage();
    await other.goto(s.page.url().replace('?test', '?other'));
    await other.evaluate(() => {
      const fame = new Uint8Array(270);
      fame[0] = 25;  // points
      fame[20] = 5;  // right answers
      fame[40] = 5;  // problems
      fame.set([66, 79, 66], 60);
      for (let place = 1; place < 10; place++) fame.set([32, 32], 60 + 21 * place);
      localStorage.setItem('shirewise/hallfame.a99', btoa(String.fromCharCode(...fame)));
    });
    await other.close();
    await choose(s, kWhereTo, 54, 18, 2, 6, 0);
    await s.settle('the review with the other tab\'s entry', () => s.contains('BOB'));
    assert.deepEqual(s.errors, []);
  });
});
