// SPDX-License-Identifier: GPL-3.0-or-later
// A child's way through a game shared by the page's tests: the set-up
// panel, five cards read off the screen and answered (right, wrong,
// corrected, escaped, right), the honor roll and the end of the game. Each
// step waits for its screen, checks it and types with s.press and s.type,
// which a test may give taps on the page's own keys instead.
import assert from 'node:assert/strict';

import {
  choose, expectCanvasIsModel, highlighted, kWhereTo, passNotice, passTitle, reachWhereTo,
} from './steps.mjs';

export const kWall = 1800000000;  // the page's wall clock stands still here (?wall=)

const pad = (s, n) => (s.length < n ? s + ' '.repeat(n - s.length) : s);
const num = (n, w) => pad('', w - String(n).length) + String(n);
export const le16 = (b, i) => (b[i] | (b[i + 1] << 8)) << 16 >> 16;

const kCheers = ['WAY TO GO!', 'AW RIGHT !', '   OK !!  ', 'EXCELLENT!', 'YAAAAAY !!',
                 '  YEP !!  ', 'PERFECT-O!', '  COOL !  ', 'AWESOME ! ', '  GREAT ! '];
const isCheer = (t) => kCheers.includes(t);

// The set-up panel: addition, 10-99, 5 problems, cyan, "No, Thanks" (or,
// with `weakOnes`, the lock question's third entry, "Weak Ones"), Charleston.
export async function runSetupPanel(s, { weakOnes = false } = {}) {
  const ops = ['Add       +', 'Subtract  -'];
  await s.settle('the set-up panel', () => highlighted(s, 12, 4, ops[0], 0, 5) && s.bg(1, 1) === 4);
  await choose(s, ops, 12, 4, 0, 0, 5);
  await s.wait('a cheer for the operation', () => isCheer(s.text(12, 11, 10)));
  await choose(s, ['0 -  9', '0 - 19', '10--99'], 60, 4, 2, 0, 6);
  await s.wait('a cheer for the range', () => isCheer(s.text(58, 10, 10)));
  await choose(s, [' 5 Problems', '10 Problems', '15 Problems', '20 Problems'], 12, 15, 0, 0, 2);
  await s.wait('a cheer for the count', () => isCheer(s.text(12, 22, 10)));
  await choose(s, ['Blue   ', 'Green  ', 'Cyan   ', 'Red    ', 'Magenta', 'Brown  ', 'Gray   '],
               61, 16, 2, 0, 15);
  await s.wait('the lock question', () => s.at(35, 19, 'Set  Lock?'));
  assert.equal(s.text(34, 23, 12), weakOnes ? ' Weak Ones  ' : ' '.repeat(12), 'the lock question' + s.dump());
  if (weakOnes) {
    await choose(s, ['No, Thanks', 'Lock Value', 'Weak Ones '], 35, 21, 2, 0, 7);
  } else {
    await choose(s, ['No, Thanks', 'Lock Value'], 35, 21, 0, 0, 7);
  }
  await choose(s, ['Smooth Felt', '   Draped  ', '  Corduroy ', ' Charleston', ' Light Knit',
                   'Wild Weaver'], 35, 4, 3, 0, 4);
  await s.wait('a cheer for the cloth', () => isCheer(s.text(35, 14, 10)));
  await s.press('Enter');
}

// How many problems the scoreboard says are left (-1 when it says nothing).
function leftToGo(s) {
  const m = /^ +(\d+)  Left to Go/.exec(s.text(1, 25, 23));
  return m ? Number(m[1]) : -1;
}

// The card whose ones place the cursor is on, or null.
function cardAtCursor(s) {
  if (!s.cursorShown()) return null;
  const l = s.m.cursorCol - 6, t = s.m.cursorRow - 4;
  if (l < 1 || l > 69 || t < 1 || t > 15) return null;
  if (!s.at(l + 4, t + 2, '+') || !s.at(l + 4, t + 3, '───')) return null;
  const a = s.text(l + 5, t + 1, 2), b = s.text(l + 5, t + 2, 2);
  if (!/^[1-9][0-9]$/.test(a) || !/^[1-9][0-9]$/.test(b)) return null;
  return { l, t, first: Number(a), second: Number(b), colour: s.bg(l, t) };
}

// Where each place of the answer stands on the card.
function placeOfCursor(s, c) {
  if (!s.cursorShown()) return null;
  const places = {
    ones: [c.l + 6, c.t + 4],
    carry: [c.l + 5, c.t],
    tens: [c.l + 5, c.t + 4],
    hundreds: [c.l + 4, c.t + 4],
  };
  for (const [p, [col, row]] of Object.entries(places)) {
    if (s.m.cursorCol === col && s.m.cursorRow === row) return p;
  }
  return null;
}

function rightDigit(c, p) {
  const total = c.first + c.second;
  return String({
    ones: total % 10,
    carry: 1,
    tens: Math.floor(total / 10) % 10,
    hundreds: Math.floor(total / 100),
  }[p]);
}

// Answers one card the way `how` says and keeps the tally.
async function answerCard(s, how, tally, bonusColour) {
  await s.settle('card ' + (6 - tally.left),
                 () => leftToGo(s) === tally.left && cardAtCursor(s) !== null);
  const card = cardAtCursor(s);
  const total = card.first + card.second;
  if (tally.right + tally.wrong === 0) {
    await expectCanvasIsModel(s, 'a card waiting for its answer');
  }
  let backed = false, asked = 0, last = '';
  for (;;) {
    await s.wait('the next place of the answer', () => !s.cursorShown() ||
                 (placeOfCursor(s, card) !== null && `${s.m.cursorCol},${s.m.cursorRow}` !== last));
    if (!s.cursorShown()) break;
    const p = placeOfCursor(s, card);
    last = `${s.m.cursorCol},${s.m.cursorRow}`;
    asked++;
    assert.ok(asked <= 8, 'too many places asked' + s.dump());
    let digit = rightDigit(card, p);
    if (p === 'ones' && how === 'wrong') digit = String((total % 10 + 1) % 10);
    if (p === 'ones' && how === 'corrected' && !backed) digit = String((total % 10 + 5) % 10);
    if (how === 'corrected' && !backed && asked === 2) {
      backed = true;
      await s.press('Backspace');
      continue;
    }
    if (p === 'ones' && how === 'escaped' && asked === 1) {
      await s.press('Escape');
      await s.settle('the escape prompt',
                     () => s.at(38, 10, 'SURE ?') && s.at(36, 12, '   Quit   '));
      assert.ok(highlighted(s, 36, 11, ' Continue ', 1, 15), s.dump());
      await s.press('Enter');
      await s.settle('the prompt gone', () => !s.at(38, 10, 'SURE ?') && s.cursorShown());
    }
    await s.press(digit);
  }
  const bonus = card.colour === bonusColour;
  const stake = tally.bonusValue;
  tally.left--;
  if (how !== 'wrong') {
    await s.wait('a cheer on the card', () => isCheer(s.text(card.l + 1, card.t + 6, 10)));
    tally.right++;
    tally.score += 5 + (bonus ? stake : 0);
    tally.bonusTotal += bonus ? stake : 0;
  } else {
    const its = ' It\'s  ' + num(total, 4) + ' ';
    await s.wait('the right result on the card',
                 () => s.at(card.l, card.t + 7, its) && s.at(card.l, card.t + 8, ' Hit  Enter'));
    tally.wrong++;
    tally.score -= 5 + (bonus ? stake : 0);
    tally.bonusTotal -= bonus ? stake : 0;
    await s.press('Enter');
  }
  if (bonus) tally.bonusValue += 3;
}

export async function playFiveCards(s, tally) {
  for (const how of ['right', 'wrong', 'corrected', 'escaped', 'right']) {
    await answerCard(s, how, tally, 3);
  }
  const a = pad(' Your Final Score: ' + tally.score, 23);
  const b = pad('  Right: ' + num(tally.right, 2) + '  Wrong: ' + num(tally.wrong, 2), 24);
  await s.wait('the final score', () => s.at(1, 25, a) && s.at(25, 25, b));
  const colour = s.bg(1, 25);
  await s.wait('the final board changing colour', () => s.bg(1, 25) !== colour && s.at(1, 25, a));
  await s.press('Enter');
}

export async function runHonorRoll(s, tally, name) {
  await s.settle('the honor roll asking for a name',
                 () => s.at(35, 2, 'HONOR * ROLL') && s.at(36, 20, 'YOUR NAME:') &&
                       s.cursorShown() && s.m.cursorCol === 35 && s.m.cursorRow === 22);
  assert.equal(s.m.cursorShape, 1, 'a block cursor for the name');
  assert.ok(s.at(26, 6, pad('  ' + ' '.repeat(9) + '      ' + num(tally.right, 2) + '/ 5  ' +
                            num(tally.score, 3), 30)),
            'the new entry on the first place' + s.dump());
  await expectCanvasIsModel(s, 'the honor roll with its block cursor');
  await s.type(name);
  await s.wait('the name echoed', () => s.at(35, 22, name));
  await s.press('Enter');
  await s.wait('CONGRATULATIONS', () => s.at(33, 21, 'CONGRATULATIONS!') && s.bg(51, 23) === 4);
  await s.settle('the FAME letters', () => s.bg(5, 3) === 2 && s.bg(76, 23) === 2, 30000);
  await s.press('Enter');
}

export async function quitFromEndOfGame(s) {
  await s.settle('the end-of-game screen', () => s.at(28, 7, 'Want to quit now....'));
  await choose(s, [' More, more! ', '  Main Menu! ', '  Tutorial!  ', ' Whew! Quit! '],
               38, 16, 3, 4, 7);
  await s.settle('the closing screen',
                 () => s.at(58, 4, ' Thanks for Trying:') && s.bg(2, 23) === 3 &&
                       s.bg(21, 14) === 3 && s.text(4, 22, 12) !== ' '.repeat(12));
  await expectCanvasIsModel(s, 'the closing screen');
  await s.press('Enter');
  const ended = await s.page.waitForFunction(() => window.swTest.ended, { timeout: 30000 })
    .then((h) => h.jsonValue());
  assert.deepEqual(ended, { code: 0, error: '' });
  const line = await s.page.$eval('#status', (e) => ({ text: e.textContent, shown: !e.hidden }));
  assert.ok(line.shown, 'the line under the screen is shown');
  assert.match(line.text, /The game has ended\. ?Tap here or press Enter to play again/);
  // The program gives the screen back cleared, light grey on black, as its
  // last picture; the page shows it under the line.
  await s.refresh();
  assert.equal(s.text(1, 1), ' '.repeat(80));
  assert.equal(s.cell(1, 1).attr, 0x07);
  await expectCanvasIsModel(s, 'the screen given back');
}


// The whole road of the journey tests: the notice screen and the title, into
// a game of five, the honor roll with `name`, and out through the closing
// screen. Returns the game's tally.
export async function playWholeGame(s, name) {
  await passNotice(s);
  await passTitle(s);
  await reachWhereTo(s);
  await choose(s, kWhereTo, 54, 18, 0, 6, 0);
  await runSetupPanel(s);
  const tally = { left: 5, right: 0, wrong: 0, score: 0, bonusValue: 3, bonusTotal: 0 };
  await playFiveCards(s, tally);
  await runHonorRoll(s, tally, name);
  await quitFromEndOfGame(s);
  return tally;
}
