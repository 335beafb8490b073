// SPDX-License-Identifier: GPL-3.0-or-later
// Steps of a child's way through the page shared by the page's tests: each
// waits for its screen, checks it and types what a child would.
import assert from 'node:assert/strict';

import { renderNatively } from './support.mjs';

// An entry is highlighted when its colours are the menu's swapped.
export function highlighted(s, col, row, entry, bg, text) {
  return s.at(col, row, entry) && s.bg(col, row) === (text & 7) && s.fg(col, row) === bg;
}

// Chooses entry `index` of a menu standing from (col, top) down.
export async function choose(s, entries, col, top, index, bg, text) {
  await s.settle('a menu with "' + entries[0] + '" first',
                 () => highlighted(s, col, top, entries[0], bg, text));
  for (let i = 1; i < entries.length; i++) {
    assert.ok(s.at(col, top + i, entries[i]), entries[i] + s.dump());
  }
  for (let i = 0; i < index; i++) await s.press('ArrowDown');
  await s.wait('the highlight on "' + entries[index] + '"',
               () => highlighted(s, col, top + index, entries[index], bg, text));
  await s.press('Enter');
}

// What the steps check besides the screen model (the benchmarks only need
// the way through).
export const checks = { canvas: true };

// The canvas equals what the shared renderer draws for the model as it
// stands, in the canvas's blink and cursor phases.
export async function expectCanvasIsModel(s, what) {
  if (!checks.canvas) return;
  const c = await s.canvas();
  assert.equal(c.frame.version, c.model.version,
               what + ': the canvas shows the model as it stands');
  const want = renderNatively(c.model, c.frame.textOn, c.frame.cursorOn);
  if (!c.rgb.equals(want)) {
    let i = 0;
    while (c.rgb[i] === want[i]) i++;
    const px = Math.floor(i / 3);
    assert.fail(
      `${what}: canvas pixel (${px % 720}, ${Math.floor(px / 720)}) differs from the model's`);
  }
}

export async function passNotice(s) {
  await s.settle('the notice screen',
                 () => s.bg(78, 18) === 3 && s.text(38, 17, 10) !== ' '.repeat(10));
  assert.ok(s.at(1, 2, '▒'.repeat(80)), s.dump());
  assert.equal(s.bg(6, 5), 7);
  assert.equal(s.bg(38, 11), 3);
  assert.ok(!s.cursorShown());
  await expectCanvasIsModel(s, 'the notice screen');
  await s.press('k');
}

export async function passTitle(s) {
  await s.settle('the end of the title',
                 () => s.bg(2, 24) === 1 && s.fg(44, 24) === 14 && s.at(67, 21, '(TM)') &&
                       s.at(61, 5, '"...Bright'), 30000);
  await s.press('k');
}

export async function reachWhereTo(s) {
  await s.settle('the main menu',
                 () => s.at(3, 1, 'SHIRE WISE (TM) v. 1.21') && s.at(52, 12, '  Quit Now  '));
  assert.ok(s.at(3, 25, 'Hit <Esc> to exit at Any Time.'), s.dump());
  assert.ok(s.blink(3, 25));
  await expectCanvasIsModel(s, 'the main menu');
  await choose(s, ['Yes, Please!', "No, Let's Go", '  Quit Now  '], 52, 10, 1, 2, 0);
  await s.settle('"Where to?"', () => s.at(35, 16, 'Ok,') && s.at(37, 17, 'Where to?') &&
                                     s.at(54, 22, 'Why Write It?'));
}

export const kWhereTo = [' Start  Game ', '  Tutorial   ', 'Review Scores', 'Speaker is ON',
                         'Why Write It?'];

