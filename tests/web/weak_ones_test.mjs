// SPDX-License-Identifier: GPL-3.0-or-later
// A whole Weak Ones game in the page, in headless Chromium: the practice log
// in the page's storage (as a child's earlier games left it) reaches the
// program as practice.csv, the lock question offers its third entry, the
// cards with the weak ones come, the log in the storage gets lines that say
// how each card was chosen, and the parents' corner's report shows the game.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { kWall, playFiveCards, quitFromEndOfGame, runHonorRoll, runSetupPanel } from './game_steps.mjs';
import { choose, kWhereTo, passNotice, passTitle, reachWhereTo } from './steps.mjs';
import { Browser, parallel } from './support.mjs';

// Nine cards of addition 10-99 right, then 47 + 38 answered 84 four times: the ones 7 + 8 weak.
const kHeader = 'started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,' +
  'backspaces,carries,mistake';
const kLines = [kHeader];
for (let i = 0; i < 9; i++) {
  kLines.push(`2027-01-10T10:00:00+01:00,${i + 1},+,10-99,,${21 + i},12,${33 + i},${33 + i},1,0,4.0,0,,`);
}
for (let i = 0; i < 4; i++) {
  kLines.push(`2027-01-11T10:00:00+01:00,${i + 1},+,10-99,,47,38,85,84,0,0,5.0,0,1,off by one`);
}
const kLog = kLines.join('\r\n') + '\r\n';

describe('the Weak Ones game in the page', { concurrency: parallel }, () => {
  test('a whole game dealt from the log the page keeps, its lines, and the report', async (t) => {
    const browser = await new Browser().start();
    t.after(() => browser.close());
    const s = await browser.open('shirewise', 'test&wall=' + kWall, {
      beforeLoad: async (page) => {
        await page.evaluateOnNewDocument((log) => {
          if (sessionStorage.getItem('seeded')) return;
          sessionStorage.setItem('seeded', '1');
          localStorage.setItem('shirewise/practice.csv', log);
        }, Buffer.from(kLog, 'latin1').toString('base64'));
      },
    });
    await passNotice(s);
    await passTitle(s);
    await reachWhereTo(s);
    await choose(s, kWhereTo, 54, 18, 0, 6, 0);
    await runSetupPanel(s, { weakOnes: true });
    const tally = { left: 5, right: 0, wrong: 0, score: 0, bonusValue: 3, bonusTotal: 0 };
    await playFiveCards(s, tally);
    await runHonorRoll(s, tally, 'ANA');
    await quitFromEndOfGame(s);
    assert.deepEqual(s.errors, [], 'no console error');
    assert.deepEqual(s.network, [], 'no request left the computer');

    const stored = (await s.storedRecords())['practice.csv'].toString('latin1');
    assert.equal(stored.slice(0, kLog.length), kLog, 'the log kept, then the game\'s lines');
    const lines = stored.slice(kLog.length).trim().split('\r\n');
    assert.equal(lines.length, 5, stored);
    let weak = 0;
    for (const line of lines) {
      const f = line.split(',');
      assert.equal(f.length, 16, line);
      assert.ok(['weak', 'new', 'review', 'rest'].includes(f[15]), line);
      if (f[15] !== 'weak') continue;
      weak++;
      assert.ok(f[5].endsWith('7') && f[6].endsWith('8'), 'a weak card has the ones 7 and 8: ' + line);
    }
    assert.ok(weak >= 2, 'the weak ones came too seldom: ' + stored);

    // The parents' corner's report, made in the page from the same log.
    await s.page.click('#parents summary');
    await s.page.click('::-p-aria(Practice report)');
    await s.page.waitForFunction(() => window.swTest.reportUrl);
    const report = await s.page.evaluate(async () => {
      const bytes = new Uint8Array(await (await fetch(window.swTest.reportUrl)).arrayBuffer());
      return new TextDecoder().decode(bytes);
    });
    assert.match(report, /<h2>Weak Ones games<\/h2>/);
    assert.match(report, /<td>7 \+ 8 in the ones of 10&ndash;99<\/td><td>\d+<\/td><td>0 of 4<\/td>/);
  });
});
