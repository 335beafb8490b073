// SPDX-License-Identifier: GPL-3.0-or-later
// The files a child's devices save and take in the parents' corner, in
// headless Chromium: "Add records" joins a practice log or a records file
// with the records kept (each card once, in the order played; each honor
// roll the best ten of both) or refuses it whole; "Save practice log" names
// the file after the child (the honor roll's newest game, else a name asked
// once); a report the browser will not open in a new page is offered as a
// file; a class report of several logs names the one it could not read.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  chooseFileOf, chooseFor, downloaded, fillStorage, madePage, note, openSeeded, press, programFiles,
  recordsFile,
} from './corner.mjs';
import { parallel, toolsDir } from './support.mjs';

const program = path.join(toolsDir, '..', '..', 'app', 'shirewise');

const kHeader = 'started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,' +
  'backspaces,carries,mistake';
// The lines the game writes for a game of five cards of addition 0-9
// started at `started`: [first, second] each, answered right, but a card
// of `wrong` (its index) answered one too many.
const game = (started, pairs, wrong = -1) => pairs.map(([a, b], k) => (k === wrong
  ? `${started},${k + 1},+,0-9,,${a},${b},${a + b},${a + b + 1},0,0,3.${k},0,,off by one`
  : `${started},${k + 1},+,0-9,,${a},${b},${a + b},${a + b},1,0,2.${k},0,,`));
// A practice log of games as the game writes it.
const logOf = (...games) => Buffer.from([kHeader, ...games.flat()].join('\r\n') + '\r\n', 'latin1');

// One child's week: at school on the tablet, at home in the evening. The
// tablet's log holds Monday's home game as well (its records were added
// there once).
const kSchoolMonday = game('2027-03-01T10:00:00+01:00', [[3, 4], [5, 2], [6, 1], [2, 2], [8, 1]]);
const kHomeMonday = game('2027-03-01T18:30:00+01:00', [[1, 1], [4, 4], [7, 2], [3, 3], [9, 0]]);
const kSchoolTuesday = game('2027-03-02T10:00:00+01:00', [[2, 5], [6, 3], [1, 8], [4, 5], [5, 5]], 2);
const kHomeTuesday = game('2027-03-02T19:00:00+01:00', [[2, 1], [3, 6], [0, 7], [4, 1], [8, 0]], 3);
// (The home log holds a line the reader skips: a log joined keeps it at its end.)
const kHome = logOf(kHomeMonday, ['a line a cat typed'], kHomeTuesday);
const kSchool = logOf(kSchoolMonday, kHomeMonday, kSchoolTuesday);
const kWeek = logOf(kSchoolMonday, kHomeMonday, kSchoolTuesday, kHomeTuesday, ['a line a cat typed']);

// A hall-of-fame table of entries [name, points, right answers, problems]
// from the first place down, the places after them fresh, as the game
// writes it.
function table(entries) {
  const t = Buffer.alloc(270, 0);
  for (let p = 0; p < 10; p++) {
    const [name, points, rights, problems] = entries[p] || ['  ', 0, 0, 0];
    t.writeInt16LE(points, 2 * p);
    t.writeInt16LE(rights, 20 + 2 * p);
    t.writeInt16LE(problems, 40 + 2 * p);
    t.write(name, 60 + 21 * p, 'latin1');
  }
  return t;
}

const kHomeRoll = table([['ANA', 45, 9, 10], ['BEN', 30, 8, 10], ['CY', 25, 5, 5], ['DEE', 20, 5, 5],
                         ['EVE', 15, 4, 5], ['FAY', 5, 3, 5]]);
const kSchoolRoll = table([['GUS', 50, 10, 10], ['HAL', 30, 7, 10], ['DEE', 20, 5, 5], ['IDA', 20, 4, 5],
                           ['JO', 10, 4, 5], ['KIM', 5, 3, 5]]);
// The best ten of both: an entry of the file below an equal one kept (as a
// newer score ranks), DEE's entry once, KIM's the eleventh.
const kBothRolls = table([['GUS', 50, 10, 10], ['ANA', 45, 9, 10], ['BEN', 30, 8, 10], ['HAL', 30, 7, 10],
                          ['CY', 25, 5, 5], ['DEE', 20, 5, 5], ['IDA', 20, 4, 5], ['EVE', 15, 4, 5],
                          ['JO', 10, 4, 5], ['FAY', 5, 3, 5]]);
const kHomeOnlyRoll = table([['ANA', 60, 15, 15]]);     // multiplication 0-19, kept here alone
const kSchoolOnlyRoll = table([['GUS', 20, 4, 5]]);     // subtraction 0-9, the file's alone

const kHomeSeed = {
  'setup.dat': Buffer.from([1]),
  'hallfame.a09': kHomeRoll,
  'hallfame.m19': kHomeOnlyRoll,
  'practice.csv': kHome,
};

describe('Add records', { concurrency: parallel }, () => {
  // Each case: the file chosen (made by file() of the test, or the records
  // another profile saves), what the corner says, and the records stored
  // after it.
  const cases = [
    {
      what: 'the same practice log twice: no card is added, the kept log byte for byte',
      file: () => ['practice-ANA.csv', kHome],
      said: /^Nothing was added: the 10 cards of its practice log are here already \(a card is kept once\)\.$/,
      stored: kHomeSeed,
    },
    {
      what: 'the school\'s log added at home: both days\' games, each card once, in the order played',
      file: () => ['practice-ANA (1).csv', kSchool],
      said: /^The records of the file are added to those kept here: 10 of the 15 cards of its practice log are added; the other 5 were here already \(a card is kept once\)\.$/,
      stored: { ...kHomeSeed, 'practice.csv': kWeek },
    },
    {
      what: 'the records another device saved: its log joined, each honor roll the best ten of both, ' +
            'the speaker switch this device\'s',
      other: {
        'setup.dat': Buffer.from([0]),
        'hallfame.a09': kSchoolRoll,
        'hallfame.s09': kSchoolOnlyRoll,
        'practice.csv': kSchool,
      },
      said: /^The records of the file are added to those kept here: 10 of the 15 cards of its practice log are added; the other 5 were here already \(a card is kept once\); the honor rolls keep the best ten of both\.$/,
      stored: { ...kHomeSeed, 'practice.csv': kWeek, 'hallfame.a09': kBothRolls, 'hallfame.s09': kSchoolOnlyRoll },
    },
    {
      what: 'the records of a device that never played: its speaker switch stays there',
      file: () => ['shirewise-records.json', recordsFile({ 'setup.dat': Buffer.from([0]) })],
      said: /^Nothing was added: the file holds only the speaker switch, and this device keeps its own\.$/,
      stored: kHomeSeed,
    },
    {
      what: 'a file that is neither a log nor a records file',
      file: () => ['diary.txt', Buffer.from('Dear diary,\r\nwe went to the zoo.\r\n')],
      said: /^That file was not added: it is neither a records file nor a practice log \(it is not a practice log: it has neither the log's first line, which names its columns, nor a line of a game\); nothing was changed\.$/,
      stored: kHomeSeed,
    },
    {
      what: 'a picture',
      file: () => ['photo.png', Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex')],
      said: /^That file was not added: it is neither a records file nor a practice log \(it is not a text\); nothing was changed\.$/,
      stored: kHomeSeed,
    },
    {
      what: 'a JSON file of something else',
      file: () => ['photos.json', '{"photos": ["zoo.png"]}'],
      said: /^That file is not a SHIRE WISE records file; nothing was changed\.$/,
      stored: kHomeSeed,
    },
    {
      what: 'a records file with one entry the game could not have written: refused whole',
      file: () => ['shirewise-records.json', recordsFile({
        'practice.csv': kSchool, 'hallfame.a09': kSchoolRoll, 'hallfame.s09': Buffer.from([5, 0, 1]),
      })],
      said: /^That file was not added: some of it is not what SHIRE WISE keeps; nothing was changed\. The honor roll of subtraction 0-9 \(hallfame\.s09\): it is 3 bytes long, where a table is 270 bytes\.$/,
      stored: kHomeSeed,
    },
    {
      what: 'the storage full: the joined records do not fit, and nothing changes',
      full: true,
      file: () => ['practice-ANA (1).csv', kSchool],
      said: /^The joined records could not be stored: this browser's storage is full or refuses them\. The records kept here are as they were; nothing was changed\.$/,
      stored: kHomeSeed,
    },
  ];
  for (const c of cases) {
    test(c.what, async (t) => {
      let chosen;
      if (c.other) {
        // The other device saves its records, as a parent there would.
        const other = await openSeeded(t, c.other);
        await press(other, 'Save records');
        chosen = ['shirewise-records.json', await downloaded(other, 'shirewise-records.json')];
        await other.browserOfPage.close();
      } else {
        chosen = c.file();
      }
      const s = await openSeeded(t, kHomeSeed);
      if (c.full) await fillStorage(s);
      const said = await chooseFileOf(s, 'Add records', chosen[0], chosen[1]);
      assert.match(said, c.said);
      assert.deepEqual(await s.storedRecords(), c.stored, 'the records stored');
      assert.deepEqual(await programFiles(s), c.stored, 'the game\'s files');
      assert.deepEqual(s.dialogs, [], 'nothing asked');
      assert.deepEqual(s.errors, []);
    });
  }

  test('a log added where there is none is the log; adding it again adds nothing', async (t) => {
    const s = await openSeeded(t, { 'setup.dat': Buffer.from([1]) });
    assert.match(await chooseFileOf(s, 'Add records', 'practice-ANA.csv', kSchool),
                 /: its practice log's 15 cards are added \(a card is kept once\)\.$/);
    assert.deepEqual((await s.storedRecords())['practice.csv'], kSchool);
    assert.match(await chooseFileOf(s, 'Add records', 'practice-ANA (1).csv', kSchool),
                 /^Nothing was added: the 15 cards of its practice log are here already/);
    assert.deepEqual((await s.storedRecords())['practice.csv'], kSchool);
    assert.deepEqual(s.errors, []);
  });
});

describe('the practice log saved, named after the child', { concurrency: parallel }, () => {
  // Each case: the honor roll of addition 0-9 kept beside kHome's games
  // (Monday's all right: 25 points, 5 of 5; Tuesday's one wrong: 15, 4 of 5)
  // and the file the log is saved as, asking nothing.
  const cases = [
    ['the child of the newest game on the roll, not the roll\'s first place',
     [['ANA', 25, 5, 5], ['BEN', 15, 4, 5]], 'practice-BEN.csv'],
    ['an older game when the newest earned no place', [['ANA', 25, 5, 5]], 'practice-ANA.csv'],
    ['a name of letters the code page has beyond ASCII', [['JOS\x90', 15, 4, 5]], 'practice-JOSÉ.csv'],
    ['a name of characters no file name takes', [['A/B:C?', 15, 4, 5]], 'practice-A_B_C.csv'],
  ];
  for (const [what, entries, file] of cases) {
    test(what, async (t) => {
      const s = await openSeeded(t, { 'practice.csv': kHome, 'hallfame.a09': table(entries) });
      await press(s, 'Save practice log');
      assert.ok((await downloaded(s, file)).equals(kHome), 'the log byte for byte as ' + file);
      assert.equal(await note(s), 'The practice log is saved as ' + file + '.');
      assert.deepEqual(s.dialogs, [], 'nothing asked');
      assert.deepEqual(s.errors, []);
    });
  }

  test('with no game on a roll the name is asked once and kept: the report is named after the ' +
       'child too, and a reload asks nothing', async (t) => {
    const s = await openSeeded(t, { 'practice.csv': kHome, 'hallfame.a09': table([['ZOE', 90, 20, 20]]) });
    s.promptAnswer = '  Ana ';
    await press(s, 'Save practice log');
    assert.ok((await downloaded(s, 'practice-Ana.csv')).equals(kHome));
    assert.equal(s.dialogs.length, 1);
    assert.match(s.dialogs[0], /^Whose practice log is this\? The file is named after the child/);
    rmSync(path.join(s.downloads, 'practice-Ana.csv'));
    await press(s, 'Save practice log');
    assert.ok((await downloaded(s, 'practice-Ana.csv')).equals(kHome), 'saved again');
    assert.equal(s.dialogs.length, 1, 'asked once');
    const opened = s.page.browser().waitForTarget((target) => target.url().startsWith('blob:'),
                                                  { timeout: 15000 });
    await press(s, 'Practice report');
    await opened;
    assert.match((await madePage(s, 'reportUrl')).toString(), /<h1>SHIRE WISE practice report: Ana<\/h1>/);
    await s.page.bringToFront();
    await s.page.reload();
    await s.settle('the notice screen', () => s.bg(78, 18) === 3);
    await s.page.click('#parents summary');
    rmSync(path.join(s.downloads, 'practice-Ana.csv'));
    await press(s, 'Save practice log');
    assert.ok((await downloaded(s, 'practice-Ana.csv')).equals(kHome), 'saved after a reload');
    assert.equal(s.dialogs.length, 1, 'asked once, a reload too');
    // Clearing the records forgets the name with them.
    await press(s, 'Clear records');
    assert.deepEqual(await s.storedRecords(), {});
    assert.deepEqual(s.errors, []);
  });

  // Each case: what a parent answers when asked, and the file the log is saved as.
  const answers = [
    ['', 'practice.csv'],
    [null, 'practice.csv'],
    ['Ana/Ben: "3"?', 'practice-Ana_Ben_ _3.csv'],
    ['..', 'practice.csv'],
    ['Zoë', 'practice-Zoë.csv'],
    // (A browser saves nothing under a name longer than the file system takes.)
    ['Anastasia Maria Josephine '.repeat(12),
     'practice-Anastasia Maria Josephine Anastasia Maria Josephine Anastasia Ma.csv'],
  ];
  for (const [answer, file] of answers) {
    test('the answer ' + JSON.stringify(answer).slice(0, 40) + ' saves it as ' + file, async (t) => {
      const s = await openSeeded(t, { 'practice.csv': kHome });
      s.promptAnswer = answer;
      await press(s, 'Save practice log');
      assert.ok((await downloaded(s, file)).equals(kHome), 'the log byte for byte');
      assert.equal(await note(s), 'The practice log is saved as ' + file + '.');
      assert.equal(s.dialogs.length, 1, 'asked');
      assert.deepEqual(s.errors, []);
    });
  }
});

describe('a page the browser will not open', { concurrency: parallel }, () => {
  // Each case: the button, the files a teacher chooses for it (none: the
  // log kept here), the file offered, and the page's address in swTest.
  const cases = [
    ['Practice report', [], 'report.html', 'reportUrl', 'the report'],
    ['Class report', ['practice-ANA.csv', 'practice-BEN.csv'], 'class-report.html', 'classUrl',
     'the class report'],
  ];
  for (const [button, chosen, file, key, what] of cases) {
    test(button + ' is offered as ' + file + ' when pop-ups are blocked', async (t) => {
      const s = await openSeeded(t, { 'practice.csv': kHome });
      await s.page.evaluate(() => { window.open = () => null; });
      let said;
      if (chosen.length === 0) {
        await press(s, button);
        await s.page.waitForFunction(() => document.getElementById('parents-note').textContent !== '');
        said = await note(s);
      } else {
        const paths = chosen.map((name, k) => {
          const p = path.join(s.downloads, name);
          writeFileSync(p, k === 0 ? kHome : kSchool);
          return p;
        });
        said = await chooseFor(s, button, paths);
      }
      assert.equal(said, 'This browser did not let the page open ' + what + ' in a new page (it ' +
                   'blocks pop-ups here), so it is offered as the file ' + file + ' instead: open it ' +
                   'from the browser\'s downloads.');
      assert.doesNotMatch(said, /opened/);
      const saved = await downloaded(s, file);
      assert.ok(saved.length > 1000 && saved.equals(await madePage(s, key)), 'the page offered is the one made');
      assert.deepEqual(s.errors, []);
    });
  }
});

describe('the class report', () => {
  test('a file that is no log among good ones: its row says why, the other children\'s pages ' +
       'are made, as by shirewise --report', { skip: !existsSync(program) && 'the native program is not built' },
  async (t) => {
    const top = mkdtempSync(path.join(tmpdir(), 'sw-web-class-'));
    t.after(() => rmSync(top, { recursive: true, force: true }));
    const files = { 'practice-ANA.csv': kHome, 'practice-DEE.csv': 'Dear diary,\r\nwe went to the zoo.\r\n',
                    'practice-BEN.csv': kSchool };
    for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(top, name), bytes);
    const s = await openSeeded(t, {});
    const opened = s.page.browser().waitForTarget((target) => target.url().startsWith('blob:'),
                                                  { timeout: 15000 });
    assert.equal(await chooseFor(s, 'Class report', Object.keys(files).map((name) => path.join(top, name))),
                 'The class report opened in a new page.');
    await opened;
    const book = (await madePage(s, 'classUrl')).toString();
    const rows = book.slice(book.indexOf('<table'), book.indexOf('</table>')).split('<tr>').slice(2);
    assert.equal(rows.length, 3, 'a row a child');
    assert.match(rows[1], /^<td>DEE<\/td><td colspan="6"[^>]*>no line of practice-DEE\.csv could be read as a card, so there is no report: 2 cut short \(a column is missing\): lines 1 and 2<\/td>/);
    for (const [k, child, cards] of [[0, 'ANA', 10], [2, 'BEN', 15]]) {
      const link = new RegExp(`^<td><a href="(#[^"]+)">${child}</a></td><td>[^<]+</td><td>\\d+</td><td>${cards}</td>`).exec(rows[k]);
      assert.ok(link, child + '\'s row: ' + rows[k]);
      assert.ok(book.includes(`id="${link[1].slice(1)}"`), child + '\'s page is in the book');
      assert.match(book, new RegExp('<h1>SHIRE WISE practice report: ' + child + '</h1>'));
    }
    // The program says the same of the same files, and that a log could not be read.
    const native = spawnSync(program, ['--report', ...Object.keys(files), '-o', 'class.html'],
                             { cwd: top, encoding: 'utf8' });
    assert.equal(native.status, 1, native.stderr);
    assert.match(native.stderr, /no line of practice-DEE\.csv could be read as a card/);
    const tableOf = (html) => html.slice(html.indexOf('<table'), html.indexOf('</table>'))
      .replace(/<a href="[^"]*">/g, '<a>');
    assert.equal(tableOf(book), tableOf(readFileSync(path.join(top, 'class.html'), 'utf8')));
    assert.deepEqual(s.errors, []);
  });
});
