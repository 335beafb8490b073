// The parents' corner of the page and the records when storage fails, in
// headless Chromium: the practice report opened from the page is the
// program's own report (shirewise --report) for the same log, the log saves
// as practice.csv, all records save as one file and load back byte for byte,
// clearing asks first; a full or refused storage shows a line above the
// screen, and a later write that succeeds stores everything kept meanwhile.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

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

const b64 = (bytes) => Buffer.from(bytes).toString('base64');
const kFame = Buffer.alloc(270, 0);
kFame.writeInt16LE(25, 0);
kFame.write('ZOE\0', 60, 'latin1');
const kSeed = {
  'setup.dat': Buffer.from([1]),
  'hallfame.a99': kFame,
  'practice.csv': Buffer.from(kLog, 'latin1'),
};

// Opens the page with the seed files in its storage (put there once, before
// its first load) and downloads going into a folder of the test's.
async function openSeeded(t, seed) {
  const browser = await new Browser().start();
  t.after(() => browser.close());
  const downloads = mkdtempSync(path.join(tmpdir(), 'sw-web-downloads-'));
  t.after(() => rmSync(downloads, { recursive: true, force: true }));
  const stored =
    Object.fromEntries(Object.entries(seed).map(([name, bytes]) => [name, b64(bytes)]));
  const s = await browser.open('shirewise', 'test', {
    beforeLoad: async (page) => {
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      // (Counts the programs the page compiles.)
      await page.evaluateOnNewDocument(() => {
        window.swPrograms = 0;
        for (const name of ['instantiate', 'instantiateStreaming']) {
          const real = WebAssembly[name];
          WebAssembly[name] = (...args) => {
            window.swPrograms++;
            return real.apply(WebAssembly, args);
          };
        }
      });
      await page.evaluateOnNewDocument((stored) => {
        if (sessionStorage.getItem('seeded')) return;
        sessionStorage.setItem('seeded', '1');
        for (const [name, text] of Object.entries(stored)) {
          localStorage.setItem('shirewise/' + name, text);
        }
      }, stored);
    },
  });
  s.downloads = downloads;
  s.dialogs = [];
  s.answer = true;
  s.page.on('dialog', (d) => {
    s.dialogs.push(d.message());
    return s.answer ? d.accept() : d.dismiss();
  });
  await s.settle('the notice screen',
                 () => s.bg(78, 18) === 3 && s.text(38, 17, 10) !== ' '.repeat(10));
  s.programsAtOpening = await s.page.evaluate(() => window.swPrograms);
  await s.page.click('#parents summary');
  return s;
}

// Presses a control of the parents' corner by its name.
async function press(s, name) {
  await s.page.click(`::-p-aria(${name})`);
}

// Waits for a downloaded file and reads it.
async function downloaded(s, name) {
  const file = path.join(s.downloads, name);
  for (let k = 0; k < 300 && !existsSync(file); k++) await sleep(50);
  await sleep(100);
  return readFileSync(file);
}

const note = (s) => s.page.$eval('#parents-note', (e) => e.textContent);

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
    const page = Buffer.from(await s.page.evaluate(async () => {
      const bytes = new Uint8Array(await (await fetch(window.swTest.reportUrl)).arrayBuffer());
      let text = '';
      for (const b of bytes) text += String.fromCharCode(b);
      return btoa(text);
    }), 'base64');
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

    await press(s, 'Save practice log');
    assert.ok((await downloaded(s, 'practice.csv')).equals(kSeed['practice.csv']),
              'the log byte for byte');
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

    // A file that is not a records file changes nothing.
    const bad = path.join(s.downloads, 'bad.json');
    for (const text of ['not json', '{"files": {}}',
                        '{"shirewise-records": 1, "files": {"../up": "AA=="}}']) {
      writeFileSync(bad, text);
      const [chooser] = await Promise.all([s.page.waitForFileChooser(), press(s, 'Load records')]);
      await chooser.accept([bad]);
      await s.page.waitForFunction(() => /not a SHIRE WISE records file/.test(
        document.getElementById('parents-note').textContent));
      await s.page.evaluate(() => { document.getElementById('parents-note').textContent = ''; });
      assert.deepEqual(await s.storedRecords(), {}, text);
    }

    const [chooser] = await Promise.all([s.page.waitForFileChooser(), press(s, 'Load records')]);
    await chooser.accept([path.join(s.downloads, 'shirewise-records.json')]);
    await s.page.waitForFunction(
      () => /in place/.test(document.getElementById('parents-note').textContent));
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
    await s.page.evaluate(() => {
      localStorage.removeItem('shirewise/setup.dat');
      let chunk = 'x'.repeat(1 << 20), n = 0;
      for (;;) {
        try {
          localStorage.setItem('filler/' + n++, chunk);
        } catch (e) {
          if (chunk.length === 1) break;
          chunk = chunk.slice(0, chunk.length >> 1);
        }
      }
    });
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
    // The records of the visit can still be saved as a file.
    assert.deepEqual(await s.page.evaluate(() => Array.from(FS.readFile('/setup.dat'))), [0]);
    assert.deepEqual(s.errors, []);
  });
});
