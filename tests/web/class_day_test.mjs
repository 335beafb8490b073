// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's day in headless Chromium: three tablets (three browser
// profiles, each with its own storage) are told "start now" and play a game
// each in the same second; each child's log is saved from the parents'
// corner, named after the child on the honor roll. The teacher's own device
// makes the class report in the page from the files (one of them saved
// twice), and `shirewise --report FILE...` makes it from the same files: the
// two agree, row for row and child's page for child's page, and the
// children's pages open from the class page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { kWall, playWholeGame } from './game_steps.mjs';
import { Browser, sleep, toolsDir } from './support.mjs';

const program = path.join(toolsDir, '..', '..', 'app', 'shirewise');

// A browser of its own whose downloads go into a folder of the test's.
async function device(t) {
  const browser = await new Browser().start();
  t.after(() => browser.close());
  const downloads = mkdtempSync(path.join(tmpdir(), 'sw-web-day-'));
  t.after(() => rmSync(downloads, { recursive: true, force: true }));
  return { browser, downloads };
}

// Opens the game on a device, downloads going into its folder.
async function openOn(d, query) {
  const s = await d.browser.open('shirewise', query, {
    beforeLoad: async (page) => {
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: d.downloads });
    },
  });
  s.downloads = d.downloads;
  return s;
}

// Waits for a downloaded file and reads it.
async function downloaded(dir, name) {
  const file = path.join(dir, name);
  for (let k = 0; k < 300 && !existsSync(file); k++) await sleep(50);
  await sleep(100);
  return readFileSync(file);
}

const note = (s) => s.page.$eval('#parents-note', (e) => e.textContent);

// The cards of a log as "first+second" in order.
const cardsOf = (log) => log.toString('latin1').trim().split('\r\n').slice(1)
  .map((line) => line.split(',').slice(5, 7).join('+'));

// A page's element from `<tag` to its end, or ''.
function element(html, tag, from = 0) {
  const start = html.indexOf('<' + tag, from);
  if (start < 0) return '';
  return html.slice(start, html.indexOf('</' + tag + '>', start) + tag.length + 3);
}

// A class page's table with its links left out (a file beside the program's
// class page, a place in the page's class book).
const tableOf = (html) => element(html, 'table').replace(/<a href="[^"]*">/g, '<a>');

describe('the teacher\'s day', () => {
  test('three tablets play in the same second, each saves its log named after the child; the ' +
       'class report made in the page and by shirewise --report agree',
       { skip: !existsSync(program) && 'the native program is not built' }, async (t) => {
    const children = ['ANA', 'BEN', 'CY'];
    // Each tablet's own start value (drawn by the page), the clock standing
    // still at the same second for all three.
    const tablets = await Promise.all(children.map(() => device(t)));
    const pages = await Promise.all(tablets.map((d) => openOn(d, 'test&wall=' + kWall)));
    await Promise.all(pages.map((s, k) => playWholeGame(s, children[k])));
    const logs = [];
    for (const [k, s] of pages.entries()) {
      await s.page.click('#parents summary');
      await s.page.click('::-p-aria(Save practice log)');
      const file = 'practice-' + children[k] + '.csv';
      logs.push(await downloaded(s.downloads, file));
      assert.equal(await note(s), 'The practice log is saved as ' + file + '.');
      assert.ok(logs[k].equals((await s.storedRecords())['practice.csv']), 'the log byte for byte');
      assert.deepEqual(s.errors, [], children[k]);
      assert.deepEqual(s.network, [], 'no request left the computer');
    }
    // Neighbours got different games.
    const cards = logs.map(cardsOf);
    assert.equal(cards[0].length, 5);
    assert.notDeepEqual(cards[0], cards[1], 'ANA and BEN were dealt the same cards');
    assert.notDeepEqual(cards[1], cards[2], 'BEN and CY were dealt the same cards');
    assert.notDeepEqual(cards[0], cards[2], 'ANA and CY were dealt the same cards');

    // The teacher's files: Ana's log saved twice (the browser's second copy).
    const top = mkdtempSync(path.join(tmpdir(), 'sw-web-class-'));
    t.after(() => rmSync(top, { recursive: true, force: true }));
    const files = [];
    for (const [k, child] of children.entries()) {
      const file = path.join(top, 'practice-' + child + '.csv');
      copyFileSync(path.join(tablets[k].downloads, 'practice-' + child + '.csv'), file);
      files.push(file);
    }
    copyFileSync(files[0], path.join(top, 'practice-ANA (1).csv'));
    files.splice(1, 0, path.join(top, 'practice-ANA (1).csv'));
    mkdirSync(path.join(top, 'out'));
    const said = execFileSync(program, ['--report', ...files, '-o', path.join(top, 'out', 'class.html')],
                              { cwd: top, encoding: 'utf8' });
    assert.equal(said.trim().split('\n').length, 4, 'the class page and three children\'s pages: ' + said);
    const native = readFileSync(path.join(top, 'out', 'class.html'), 'utf8');

    // The teacher's own device makes it in the page.
    const teacher = await openOn(await device(t), 'test');
    await teacher.settle('the notice screen', () => teacher.bg(78, 18) === 3);
    await teacher.page.click('#parents summary');
    const opened = teacher.page.browser().waitForTarget((target) => target.url().startsWith('blob:'),
                                                        { timeout: 15000 });
    const [chooser] = await Promise.all([teacher.page.waitForFileChooser(),
                                         teacher.page.click('::-p-aria(Class report)')]);
    assert.ok(chooser.isMultiple(), 'several logs at once');
    await chooser.accept(files);
    const bookTab = await (await opened).page();
    assert.equal(await note(teacher), 'The class report opened in a new page.');
    const book = await teacher.page.evaluate(async () =>
      new TextDecoder().decode(await (await fetch(window.swTest.classUrl)).arrayBuffer()));

    // The two agree: the same rows, and each child's page the program's.
    assert.equal(tableOf(book), tableOf(native));
    assert.match(tableOf(native), /<a>ANA<\/a><\/td><td>[^<]+<\/td><td>1<\/td><td>5<\/td>/,
                 'Ana\'s two files are one row of one game');
    for (const child of children) {
      const own = readFileSync(path.join(top, 'out', 'class-' + child + '.html'), 'utf8');
      assert.ok(book.includes(element(own, 'main')), child + '\'s page is the program\'s');
      assert.match(element(own, 'main'), new RegExp('<h1>SHIRE WISE practice report: ' + child + '</h1>'));
    }
    assert.match(element(readFileSync(path.join(top, 'out', 'class-ANA.html'), 'utf8'), 'main'),
                 /5 lines repeat a card that stood in the logs before and count once/);

    // From the class page, a child's name opens the child's page, and back.
    const shown = (selector) => bookTab.$eval(selector, (e) => getComputedStyle(e).display !== 'none');
    await bookTab.bringToFront();
    assert.ok(await shown('#class'));
    // (The page opened from a file opens the book as a blob of no origin,
    // which may not go to a place in itself: its script shows the child.)
    const benId = await bookTab.$eval('::-p-aria([name="BEN"][role="link"])', (e) => e.getAttribute('href'));
    await bookTab.click('::-p-aria([name="BEN"][role="link"])');
    await bookTab.waitForFunction((id) => getComputedStyle(document.querySelector(id)).display !== 'none', {}, benId);
    assert.ok(await shown(benId), 'Ben\'s page shows');
    assert.ok(!(await shown('#class')), 'the class page gives way');
    assert.match(await bookTab.$eval(benId, (e) => e.textContent), /SHIRE WISE practice report: BEN/);
    await bookTab.click(`${benId} ::-p-aria([name="← The class"][role="link"])`);
    await bookTab.waitForFunction(() => getComputedStyle(document.getElementById('class')).display !== 'none');
    assert.ok(!(await shown(benId)), 'Ben\'s page gives way');
    if (process.env.SW_WEB_SHOTS) {
      await bookTab.screenshot({ path: path.join(process.env.SW_WEB_SHOTS, 'class-book.png'), fullPage: true });
    }
    assert.deepEqual(teacher.errors, []);
    assert.deepEqual(teacher.network, []);
  });
});
