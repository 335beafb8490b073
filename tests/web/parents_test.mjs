// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' corner of the page and the records when storage fails, in
// headless Chromium: the practice report opened from the page is the
// program's own report (shirewise --report) for the same log, the log saves
// as practice.csv when no child is named, all records save as one file and load back byte for byte,
// clearing asks first; a full or refused storage shows a line above the
// screen, and a later write that succeeds stores everything kept meanwhile.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  chooseFileOf, downloaded, fameTable, fillStorage, madePage, note, openSeeded, press, programFiles,
  recordsFile, storageLine,
} from './corner.mjs';
import { choose, kWhereTo, passNotice, passTitle, reachWhereTo } from './steps.mjs';
import { Browser, parallel, sleep, toolsDir } from './support.mjs';

const program = path.join(toolsDir, '..', '..', 'app', 'shirewise');

// A practice log of two games as the program writes it, with a line the
// reader must skip and a quoted field.
const kLog = [
  'started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,' +
    'carries,mistake',
  '2027-01-15T13:30:00+05:30,1,+,10-99,,47,38,85,85,1,0,6.2,0,1,',
  '2027-01-15T13:30:00+05:30,2,-,10-99,,52,17,35,45,0,1,12.3,2,412,borrow forgotten',
  '2027-01-15T13:30:00+05:30,3,+,0-9,3,3,8,11,11,1,0,2.0,0,,',
  'a damaged line',
  '2027-01-16T08:05:10+01:00,1,+,0-19,,12,7,19,18,0,0,4.4,1,,"off by one"',
  '2027-01-16T08:05:10+01:00,2,+,0-19,,9,9,18,18,1,1,3.1,0,,',
].join('\r\n') + '\r\n';

const kFame = fameTable('ZOE');
const kSeed = {
  'setup.dat': Buffer.from([1]),
  'hallfame.a99': kFame,
  'practice.csv': Buffer.from(kLog, 'latin1'),
};

// Loads a records file (its text, or its bytes) with "Load records"; returns what the corner says.
const loadRecordsOf = (s, text) => chooseFileOf(s, 'Load records', 'load.json', text);

describe('the parents\' corner', { concurrency: parallel }, () => {
  test('the report opened from the page is the program\'s report for the same log; ' +
       'the log saves as practice.csv',
       { skip: !existsSync(program) && 'the native program is not built' }, async (t) => {
    const s = await openSeeded(t, kSeed);
    const opened = s.page.browser().waitForTarget((target) => target.url().startsWith('blob:'),
                                                  { timeout: 15000 });
    await press(s, 'Practice report');
    const reportTab = await (await opened).page();
    const reportUrl = await s.page.evaluate(() => window.swTest.reportUrl);
    const page = await madePage(s, 'reportUrl');
    if (reportTab) await reportTab.close();
    await s.page.bringToFront();
    // The game opened compiling only itself; the report's program was made
    // for the parents' corner, once.
    assert.equal(s.programsAtOpening, 1, 'programs compiled at opening');
    const again = s.page.browser().waitForTarget(
      (target) => target.url().startsWith('blob:') && target.url() !== reportUrl,
      { timeout: 15000 });
    await press(s, 'Practice report');
    const secondTab = await (await again).page();
    if (secondTab) await secondTab.close();
    await s.page.bringToFront();
    assert.equal(await s.page.evaluate(() => window.swPrograms), 2,
                 'programs compiled after two reports');
    const top = mkdtempSync(path.join(tmpdir(), 'sw-web-report-'));
    t.after(() => rmSync(top, { recursive: true, force: true }));
    // (The program names the child after the log's folder, but for the
    // game's own data folder, "shirewise"; the page names no child.)
    const dir = path.join(top, 'shirewise');
    mkdirSync(dir);
    writeFileSync(path.join(dir, 'practice.csv'), kLog, 'latin1');
    const native = execFileSync(program, ['--report', dir, '-o', '-'],
                                { cwd: top, maxBuffer: 16 << 20 });
    assert.ok(native.length > 1000, 'the program wrote its report');
    assert.ok(page.equals(native), 'the page\'s report is the program\'s byte for byte');

    // No game of the log stands on an honor roll here: the page asks whose
    // log it is, and with no name given saves it as practice.csv.
    await press(s, 'Save practice log');
    assert.ok((await downloaded(s, 'practice.csv')).equals(kSeed['practice.csv']),
              'the log byte for byte');
    assert.equal(s.dialogs.length, 1, 'asked whose log it is');
    assert.match(s.dialogs[0], /^Whose practice log is this\?/);
    assert.deepEqual(s.errors, []);
  });

  test('with no practice log the report and the log say so', async (t) => {
    const s = await openSeeded(t, { 'setup.dat': Buffer.from([1]) });
    await press(s, 'Practice report');
    assert.match(await note(s), /no practice log yet/);
    await press(s, 'Save practice log');
    assert.match(await note(s), /no practice log yet/);
    assert.deepEqual(s.errors, []);
  });

  test('all records save as one file, clear after a confirmation, and load back byte for byte',
       async (t) => {
    const s = await openSeeded(t, kSeed);
    await press(s, 'Save records');
    const saved = await downloaded(s, 'shirewise-records.json');
    assert.deepEqual(await s.storedRecords(), kSeed);

    // A file that is not a records file, or holds what the game does not
    // write, or holds nothing, changes nothing and says why.
    const one = (name, bytes) => recordsFile({ [name]: bytes });
    const bad = [
      ['not json', /not a SHIRE WISE records file; nothing was changed/],
      ['{"files": {}}', /not a SHIRE WISE records file/],
      ['{"shirewise-records": 1, "files": ["AQ==", "AA=="]}', /not a SHIRE WISE records file/],
      ['{"shirewise-records": 1, "files": {}}', /holds no records; nothing was changed/],
      ['{"shirewise-records": 1, "files": {"../up": "AA=="}}',
       /not loaded.*nothing was changed\. "\.\.\/up": it is not a record of SHIRE WISE\./],
      [one('hallfame.a99', [5, 0, 1]), new RegExp('not loaded.*The honor roll of addition ' +
        '10-99 \\(hallfame\\.a99\\): it is 3 bytes long, where a table is 270 bytes\\.')],
      [one('practice.csv', Buffer.from('Dear diary')),
       /The practice log \(practice\.csv\): it is not a practice log/],
    ];
    for (const c of bad) {
      assert.match(await loadRecordsOf(s, c[0]), c[1], c[0]);
      assert.deepEqual(await s.storedRecords(), kSeed, c[0]);
    }
    assert.deepEqual(s.dialogs, [], 'nothing to confirm');

    // Clearing asks first; "Cancel" keeps everything.
    s.answer = false;
    await press(s, 'Clear records');
    assert.equal(s.dialogs.length, 1);
    assert.deepEqual(await s.storedRecords(), kSeed);
    s.answer = true;
    await press(s, 'Clear records');
    assert.deepEqual(await s.storedRecords(), {});
    assert.deepEqual(await s.page.evaluate(
      () => FS.readdir('/').filter((n) => FS.isFile(FS.stat('/' + n).mode))), []);

    assert.match(await loadRecordsOf(s, saved), /in place \(3 files\)/);
    assert.deepEqual(await s.storedRecords(), kSeed, 'every file back byte for byte');
    rmSync(path.join(s.downloads, 'shirewise-records.json'));
    await press(s, 'Save records');
    assert.ok((await downloaded(s, 'shirewise-records.json')).equals(saved),
              'saved again, the same file');
    // The game reads the loaded table: the review shows its entry.
    await s.page.click('#parents summary');
    await s.page.keyboard.press('Enter');
    await passTitle(s);
    await reachWhereTo(s);
    await choose(s, kWhereTo, 54, 18, 2, 6, 0);
    await s.settle('the review with the loaded entry', () => s.contains('ZOE'));
    assert.deepEqual(s.errors, []);
  });

  test('a record the storage holds damaged is left out of the saved records, and named; ' +
       'the rest load back', async (t) => {
    // (A table cut short, as an earlier page that loaded records unchecked may have kept.)
    const s = await openSeeded(t, { ...kSeed, 'hallfame.s09': Buffer.from([5, 0, 1]) });
    await press(s, 'Save records');
    const saved = await downloaded(s, 'shirewise-records.json');
    assert.match(await note(s), new RegExp('saved as shirewise-records\\.json\\. Left out, as ' +
      'the game could not have written them: The honor roll of subtraction 0-9 ' +
      '\\(hallfame\\.s09\\): it is 3 bytes long'));
    assert.deepEqual(Object.keys(JSON.parse(saved).files).sort(), Object.keys(kSeed).sort());
    assert.match(await loadRecordsOf(s, saved), /in place \(3 files\)/);
    assert.deepEqual(await s.storedRecords(), kSeed);
    assert.deepEqual(s.errors, []);
  });

  test('records that do not fit in the full storage leave the old ones byte for byte, ' +
       'after a reload too; records that fit in their room take their place', async (t) => {
    const s = await openSeeded(t, kSeed);
    await fillStorage(s);
    // The new set is larger than the old: it does not fit even in the old one's room.
    const amy = fameTable('AMY');
    const larger = recordsFile({
      'hallfame.a99': amy,
      'practice.csv': Buffer.from(kLog + kLog.split('\r\n').slice(1).join('\r\n').repeat(20)),
    });
    assert.match(await loadRecordsOf(s, larger), new RegExp(
      'could not be stored: this browser\'s storage is full.*The records kept here are as ' +
      'they were; nothing was changed\\.$'));
    const replace = 'Replace the records kept in this browser with those of the file?';
    assert.deepEqual(s.dialogs, [replace]);
    assert.deepEqual(await s.storedRecords(), kSeed, 'the old records stored as they were');
    assert.deepEqual(await storageLine(s), null, 'every record kept');
    // After a reload the game has the old records, byte for byte.
    await s.page.reload();
    await passNotice(s);
    assert.deepEqual(await s.storedRecords(), kSeed, 'after the reload');
    assert.deepEqual(await programFiles(s), kSeed, 'the game\'s files after the reload');

    // A new set no larger than the old fits in its room, the storage still full.
    // (A table where the old set had none: it fits once the old log is out.)
    const smaller = { 'hallfame.a99': amy, 'hallfame.a09': kFame, 'setup.dat': Buffer.from([0]) };
    await s.page.click('#parents summary');
    assert.match(await loadRecordsOf(s, recordsFile(smaller)), /in place \(3 files\)/);
    assert.deepEqual(await s.storedRecords(), smaller);
    await s.page.reload();
    await passNotice(s);
    assert.deepEqual(await programFiles(s), smaller, 'the new records after a reload');
    await passTitle(s);
    await reachWhereTo(s);
    await choose(s, [' Start  Game ', '  Tutorial   ', 'Review Scores', "Speaker's OFF",
                     'Why Write It?'], 54, 18, 2, 6, 0);
    await s.settle('the review with the loaded entries',
                   () => s.contains('AMY') && s.contains('ZOE'));
    assert.deepEqual(s.dialogs, [replace, replace], 'every record kept: no reload asked first');
    assert.deepEqual(s.errors, []);
  });
});

describe('records when storage fails', { concurrency: parallel }, () => {
  test('a full storage shows the line; ' +
       'the next write that succeeds stores everything kept meanwhile', async (t) => {
    const browser = await new Browser().start();
    t.after(() => browser.close());
    const s = await browser.open('shirewise', 'test');
    await passNotice(s);
    await passTitle(s);
    await reachWhereTo(s);
    const line = () => s.page.$eval('#storage', (e) => (e.hidden ? null : e.textContent));
    assert.equal(await line(), null, 'no line while all is well');
    // Fill the storage to the last character (setup.dat's entry taken out
    // first, so that writing it needs room).
    await s.page.evaluate(() => localStorage.removeItem('shirewise/setup.dat'));
    await fillStorage(s);
    // The speaker switch is written to setup.dat, which the storage refuses.
    await choose(s, kWhereTo, 54, 18, 3, 6, 0);
    await s.settle('the switch turned off', () => s.at(54, 21, "Speaker's OFF"));
    await s.page.waitForFunction(() => !document.getElementById('storage').hidden);
    assert.match(await line(), /could not be kept.*Save records/);
    const box = await s.page.$eval('#screen', (e) => e.getBoundingClientRect().y);
    const lineBottom = await s.page.$eval('#storage', (e) => e.getBoundingClientRect().bottom);
    assert.ok(box >= lineBottom, 'the line stands above the screen, not over it');
    assert.deepEqual([...(await s.storedRecords())['setup.dat'] || []], [],
                     'setup.dat was not stored');
    // The line names what is not kept; closing or reloading the page asks
    // first, and staying keeps the page with its records.
    assert.match(await line(), /Not kept: the speaker switch \(setup\.dat\)\. They last/);
    const asked = [];
    s.page.on('dialog', (d) => {
      asked.push(d.type());
      return d.dismiss();
    });
    await s.page.close({ runBeforeUnload: true });
    for (let k = 0; k < 200 && asked.length === 0; k++) await sleep(25);
    assert.deepEqual(asked, ['beforeunload'], 'closing the page asks first');
    assert.deepEqual(await s.page.evaluate(() => Array.from(FS.readFile('/setup.dat'))), [0]);
    assert.ok(!s.page.isClosed(), 'the page stays');
    // Room again: the next file the program writes stores setup.dat with it.
    await s.page.evaluate(() => {
      for (const k of Object.keys(localStorage)) {
        if (k.startsWith('filler/')) localStorage.removeItem(k);
      }
      const f = FS.open('/hallfame.a09', 'w');
      FS.write(f, new Uint8Array(270), 0, 270);
      FS.close(f);
    });
    const stored = await s.storedRecords();
    assert.deepEqual([...stored['setup.dat']], [0],
                     'the speaker switch kept while the storage was full');
    assert.equal(stored['hallfame.a09'].length, 270);
    assert.equal(await line(), null, 'the line is gone');
    // Every record kept: reloading asks nothing.
    await s.page.reload();
    await passNotice(s);
    assert.deepEqual(asked, ['beforeunload'], 'nothing asked at the reload');
    assert.deepEqual(s.errors, []);
  });

  test('a refused storage shows the line from the first write on', async (t) => {
    const browser = await new Browser().start();
    t.after(() => browser.close());
    const s = await browser.open('shirewise', 'test', {
      beforeLoad: (page) => page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'localStorage', {
          get() { throw new DOMException('The user denied storage', 'SecurityError'); },
        });
      }),
    });
    await passNotice(s);
    await passTitle(s);
    await reachWhereTo(s);
    await choose(s, kWhereTo, 54, 18, 3, 6, 0);
    await s.settle('the switch turned off', () => s.at(54, 21, "Speaker's OFF"));
    await s.page.waitForFunction(() => !document.getElementById('storage').hidden);
    assert.match(await storageLine(s), /Not kept: the speaker switch \(setup\.dat\)\./);
    // The records of the visit can still be saved as a file.
    assert.deepEqual(await s.page.evaluate(() => Array.from(FS.readFile('/setup.dat'))), [0]);
    assert.deepEqual(s.errors, []);
  });
});
