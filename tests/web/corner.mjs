// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' corner as its tests use it: the page opened with records put
// in its storage first and downloads going into a folder of the test's, its
// buttons pressed by name, files chosen for it, what it says and saves.
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { Browser, sleep } from './support.mjs';

export const b64 = (bytes) => Buffer.from(bytes).toString('base64');

// Opens the page with the seed files (name -> bytes) in its storage (put
// there before its first load) and downloads going into a folder of the
// test's, and opens the parents' corner. Every dialog is kept in s.dialogs
// (its message) and answered: a confirmation by s.answer (true: OK), a
// prompt with the text s.promptAnswer ('' at first; null: Cancel).
export async function openSeeded(t, seed, { viewport } = {}) {
  const browser = await new Browser().start();
  t.after(() => browser.close());
  const downloads = mkdtempSync(path.join(tmpdir(), 'sw-web-downloads-'));
  t.after(() => rmSync(downloads, { recursive: true, force: true }));
  const stored =
    Object.fromEntries(Object.entries(seed).map(([name, bytes]) => [name, b64(bytes)]));
  const s = await browser.open('shirewise', 'test', {
    viewport,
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
      // The seed is put in the storage from a blank page of its own (pages
      // opened from files share one storage), once, so that reloading the
      // game later reads what the game left there.
      const blank = path.join(downloads, 'blank.html');
      writeFileSync(blank, '<!DOCTYPE html><title>blank</title>');
      await page.goto(pathToFileURL(blank).href);
      await page.evaluate((stored) => {
        for (const [name, text] of Object.entries(stored)) {
          localStorage.setItem('shirewise/' + name, text);
        }
      }, stored);
      rmSync(blank);
    },
  });
  s.browserOfPage = browser;
  s.downloads = downloads;
  s.dialogs = [];
  s.answer = true;
  s.promptAnswer = '';
  s.page.on('dialog', (d) => {
    s.dialogs.push(d.type() === 'beforeunload' ? 'beforeunload' : d.message());
    if (d.type() === 'prompt') return s.promptAnswer === null ? d.dismiss() : d.accept(s.promptAnswer);
    return s.answer ? d.accept() : d.dismiss();
  });
  await s.settle('the notice screen',
                 () => s.bg(78, 18) === 3 && s.text(38, 17, 10) !== ' '.repeat(10));
  s.programsAtOpening = await s.page.evaluate(() => window.swPrograms);
  await s.page.click('#parents summary');
  return s;
}

// Presses a control of the parents' corner by its name.
export async function press(s, name) {
  await s.page.click(`::-p-aria(${name})`);
}

// Waits for a downloaded file and reads it.
export async function downloaded(s, name) {
  const file = path.join(s.downloads, name);
  for (let k = 0; k < 300 && !existsSync(file); k++) await sleep(50);
  await sleep(100);
  return readFileSync(file);
}

// What the corner says.
export const note = (s) => s.page.$eval('#parents-note', (e) => e.textContent);

// Empties the corner's line, presses a button that asks for files and
// chooses them (paths); returns what the corner says then.
export async function chooseFor(s, button, files) {
  await s.page.evaluate(() => { document.getElementById('parents-note').textContent = ''; });
  const [chooser] = await Promise.all([s.page.waitForFileChooser(), press(s, button)]);
  await chooser.accept(files);
  await s.page.waitForFunction(() => /^(?!Making)./.test(document.getElementById('parents-note').textContent));
  return note(s);
}

// Writes bytes (or a text) as a file of the test's named name and chooses it
// for a button; returns what the corner says.
export async function chooseFileOf(s, button, name, bytes) {
  const file = path.join(s.downloads, 'chosen', name);
  mkdirSync(path.dirname(file), { recursive: true });
  writeFileSync(file, bytes);
  return chooseFor(s, button, [file]);
}

// The text of a records file of files (name -> bytes).
export const recordsFile = (files) => JSON.stringify({
  'shirewise-records': 1,
  files: Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, b64(bytes)])),
});

// A hall-of-fame table whose first place is a game of 25 points of name's.
export function fameTable(name) {
  const t = Buffer.alloc(270, 0);
  t.writeInt16LE(25, 0);
  t.write(name + '\0', 60, 'latin1');
  return t;
}

// Fills the page's storage to the last character (other pages opened from
// files, which share it, would do the same).
export async function fillStorage(s) {
  await s.page.evaluate(() => {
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
}

// The record files in the program's directory: name -> bytes.
export async function programFiles(s) {
  const files = await s.page.evaluate(() => Object.fromEntries(
    FS.readdir('/').filter((n) => FS.isFile(FS.stat('/' + n).mode))
      .map((n) => [n, btoa(String.fromCharCode.apply(null, FS.readFile('/' + n)))])));
  return Object.fromEntries(
    Object.entries(files).map(([name, text]) => [name, Buffer.from(text, 'base64')]));
}

// The line above the screen, or null while it is hidden.
export const storageLine = (s) => s.page.$eval('#storage', (e) => (e.hidden ? null : e.textContent));

// The bytes of a page the corner made (its address kept as swTest[key]).
export async function madePage(s, key) {
  return Buffer.from(await s.page.evaluate(async (key) => {
    const bytes = new Uint8Array(await (await fetch(window.swTest[key])).arrayBuffer());
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text);
  }, key), 'base64');
}
