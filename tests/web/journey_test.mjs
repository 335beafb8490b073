// SPDX-License-Identifier: GPL-3.0-or-later
// A child's whole way through each page in headless Chromium, opened from
// file:// with no network: notice, title, main menu, set-up panel, a game of
// five read off the screen and typed key by key, final score, honor roll,
// end-of-game menu, closing screen and the line saying the game has ended.
// The records in the page's storage must be the bytes the headless host's
// game writes for the same keys and clock; after a reload the review shows
// the entry; at fixed screens the canvas equals the model pixel for pixel.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { kWall, le16, playWholeGame } from './game_steps.mjs';
import { runPageScripts } from './page_scripts.mjs';
import { choose, kWhereTo, passNotice, passTitle, reachWhereTo } from './steps.mjs';
import { Browser, parallel, replay } from './support.mjs';

describe('both pages', { concurrency: parallel }, () => {
  for (const name of ['shirewise', 'shirewise-evt']) {
    test(name + '.html: ' +
         'a whole game of five, its records byte for byte, and the review after a reload',
         async (t) => {
      const browser = await new Browser().start();
      t.after(() => browser.close());
      const s = await browser.open(name, 'test&wall=' + kWall + '&mix=0');
      const tally = await playWholeGame(s, 'ALICE');
      if (name.endsWith('-evt')) {
        // Enter plays again in the same page; the keys typed so far are
        // those of the first game, for the replay below.
        const typed = await s.typed();
        await s.press('Enter');
        await s.page.waitForFunction(
          () => document.getElementById('status').hidden && window.swTest.ended === null);
        await passNotice(s);
        s.typedBefore = typed;
      }
      if (process.env.SW_WEB_SHOTS) {
        await s.page.screenshot({ path: path.join(process.env.SW_WEB_SHOTS, name + '-ended.png') });
      }
      assert.deepEqual(s.errors, [], 'no console error');
      assert.deepEqual(s.network, [], 'no request left the computer');

      // The records in the page's storage.
      const stored = await s.storedRecords();
      assert.deepEqual(Object.keys(stored).sort(), ['hallfame.a99', 'practice.csv', 'setup.dat']);
      assert.equal(stored['practice.csv'].toString('latin1').trim().split('\n').length, 6,
                   'the log: its heading and the five cards');
      const fame = stored['hallfame.a99'];
      assert.equal(fame.length, 270);
      assert.equal(le16(fame, 0), tally.score);
      assert.equal(le16(fame, 20), 4, 'right answers');
      assert.equal(le16(fame, 40), 5, 'problems');
      assert.equal(fame.subarray(60, 66).toString('latin1'), 'ALICE\0');
      assert.deepEqual([...stored['setup.dat']], [1]);

      // The same keys at the same screens, with the same clock, in the headless host.
      const dir = mkdtempSync(path.join(tmpdir(), 'sw-web-replay-'));
      t.after(() => rmSync(dir, { recursive: true, force: true }));
      const r = replay(s.typedBefore || (await s.typed()), kWall, name.endsWith('-evt'), dir);
      assert.equal(r.status, 0, r.out);
      // The same tones in the same order, sounded as a square wave at the speaker's level.
      const tones = r.out.split('\n').filter((l) => l.startsWith('tone '))
        .map((l) => Number(l.slice(5)));
      const sounded = await s.page.evaluate(() => window.swTest.tones);
      assert.ok(tones.length > 20, 'the game played its tunes');
      assert.deepEqual(sounded.slice(0, tones.length).map((hz) => hz.toFixed(6)),
                       tones.map((hz) => hz.toFixed(6)));
      assert.ok(sounded.slice(tones.length).every((hz) => hz === 0), 'after the game only silence');
      assert.ok(sounded.filter((hz) => hz > 0)
                  .every((hz) => Math.abs(1193182 / hz - Math.round(1193182 / hz)) < 1e-6),
                'every tone is the timer\'s frequency over a whole divisor');
      assert.deepEqual(await s.page.evaluate(() => window.swTest.wave),
                       { type: 'square', level: 3000 / 32768 });
      const written =
        Object.fromEntries(readdirSync(dir).map((f) => [f, readFileSync(path.join(dir, f))]));
      assert.deepEqual(Object.keys(written).sort(), Object.keys(stored).sort());
      for (const f of ['hallfame.a99', 'setup.dat']) {
        assert.ok(written[f].equals(stored[f]), f + ' byte for byte');
      }
      // The practice log the same but for the seconds each card took, which
      // are the page's real ones and the headless host's virtual ones.
      const column = (text) => text.toString('latin1').split('\n').map((line) => line.split(','));
      const seconds = column(stored['practice.csv'])[0].indexOf('seconds');
      assert.ok(seconds > 0, 'the log has its seconds column');
      const withoutSeconds = (rows) => rows.map((r) => r.filter((_, i) => i !== seconds).join(','));
      assert.deepEqual(withoutSeconds(column(stored['practice.csv'])),
                       withoutSeconds(column(written['practice.csv'])));
      for (const row of column(stored['practice.csv']).slice(1, 6)) {
        assert.match(row[seconds], /^\d+(\.\d+)?$/, 'seconds taken');
      }
      // The records the game wrote, in the page and in the headless host,
      // are records a records file may bring back, byte for byte.
      const records = runPageScripts(['storage.js', 'records_file.js']);
      for (const files of [stored, written]) {
        const read = records.readRecordsFile(records.recordsFileText(files));
        assert.deepEqual([...read.refused], []);
        assert.deepEqual(Object.keys(read.files).sort(), Object.keys(files).sort());
        for (const f of Object.keys(files)) assert.ok(files[f].equals(read.files[f]), f);
      }

      // A reload starts the game again with the records: the review shows the entry.
      await s.page.reload();
      s.errors.length = 0;
      await passNotice(s);
      await passTitle(s);
      await reachWhereTo(s);
      await choose(s, kWhereTo, 54, 18, 2, 6, 0);
      await s.settle('the review with the entry', () => s.contains('ALICE'));
      assert.ok(s.contains('ADDITION'), s.dump());
      if (process.env.SW_WEB_SHOTS) {
        await s.page.screenshot(
          { path: path.join(process.env.SW_WEB_SHOTS, name + '-review.png') });
      }
      assert.deepEqual(s.errors, []);
    });
  }
});
