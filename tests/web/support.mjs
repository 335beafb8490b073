// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's tests share: a headless Chromium with a fresh profile and
// no network, the page opened from file://, and the screen model the page
// shows to tests (?test) read cell by cell.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { createRequire } from 'node:module';
import { availableParallelism, tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(path.join(process.env.SW_NODE_MODULES, 'x.js'));
const puppeteer = require('puppeteer-core');

export const pageDir = process.env.SW_WEB_DIR;      // build/web
// The native helpers (tests/web in a CMake build).
export const toolsDir = process.env.SW_WEB_TOOLS;
export const chromium = process.env.SW_CHROMIUM || '/usr/bin/chromium';

// Code page 437 as Unicode, byte by byte: bytes 00-0F on the first line,
// F0-FF on the last (byte 0 reads as a space, byte 255 is the no-break space).
export const CP437 = Array.from('\
 ☺☻♥♦♣♠•◘○◙♂♀♪♫☼\
►◄↕‼¶§▬↨↑↓→←∟↔▲▼\
 !"#$%&\'()*+,-./\
0123456789:;<=>?\
@ABCDEFGHIJKLMNO\
PQRSTUVWXYZ[\\]^_\
`abcdefghijklmno\
pqrstuvwxyz{|}~⌂\
ÇüéâäàåçêëèïîìÄÅ\
ÉæÆôöòûùÿÖÜ¢£¥₧ƒ\
áíóúñÑªº¿⌐¬½¼¡«»\
░▒▓│┤╡╢╖╕╣║╗╝╜╛┐\
└┴┬├─┼╞╟╚╔╩╦╠═╬╧\
╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀\
αßΓπΣσµτΦΘΩδ∞φε∩\
≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0');

// How many browsers the tests run at once: one per core the tests may use, so
// that a small machine runs them in turn instead of starving them all.
export const parallel = Math.max(1, Math.min(availableParallelism(), 6));

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A browser with its own profile (so its storage starts empty); the profile
// outlives restarts of the browser until close().
export class Browser {
  constructor() {
    this.profile = mkdtempSync(path.join(tmpdir(), 'sw-web-profile-'));
  }

  // (local: this computer's own address 127.0.0.1 may be reached, for a test's server.)
  async start({ local = false } = {}) {
    this.browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      userDataDir: this.profile,
      args: ['--no-sandbox', '--no-first-run', '--disable-gpu', '--mute-audio',
             '--host-resolver-rules=MAP * ~NOTFOUND' + (local ? ', EXCLUDE 127.0.0.1' : '')],
    });
    return this;
  }

  async stop() {
    if (this.browser) await this.browser.close();
    this.browser = null;
  }

  async close() {
    await this.stop();
    rmSync(this.profile, { recursive: true, force: true });
  }

  // Opens a page of build/web (name: 'shirewise' or 'shirewise-evt') with
  // the query; it records console errors, page errors and any request that
  // would leave the computer.
  async open(name, query = 'test', { viewport = { width: 1440, height: 900 }, beforeLoad } = {}) {
    const page = await this.browser.newPage();
    await page.setViewport(viewport);
    const p = new Page(page);
    page.on('console', (m) => { if (m.type() === 'error') p.errors.push('console: ' + m.text()); });
    page.on('pageerror', (e) => p.errors.push('page error: ' + e.message));
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      const url = r.url();
      if (url.startsWith("file:") || url.startsWith("data:") || url.startsWith("blob:")) {
        return r.continue();
      }
      p.network.push(url);
      r.abort();
    });
    if (beforeLoad) await beforeLoad(page);
    const url = pathToFileURL(path.join(pageDir, name + '.html')).href + (query ? '?' + query : '');
    p.openedAt = Date.now();
    await page.goto(url);
    await p.refresh();
    return p;
  }
}

// One open page and the last screen model read from it.
export class Page {
  constructor(page) {
    this.page = page;
    this.errors = [];
    this.network = [];
    this.m = null;
  }

  // Reads the model again.
  async refresh() {
    this.m = await this.page.evaluate(() => (window.swTest ? window.swTest.model() : null));
    return this.m;
  }

  cell(col, row) {
    const i = ((row - 1) * 80 + (col - 1)) * 2;
    return { ch: this.m.cells[i], attr: this.m.cells[i + 1] };
  }
  // The text of n cells from (col, row) as Unicode.
  text(col, row, n = 81 - col) {
    let s = '';
    for (let k = 0; k < n; k++) s += CP437[this.cell(col + k, row).ch];
    return s;
  }
  at(col, row, s) { return this.text(col, row, Array.from(s).length) === s; }
  fg(col, row) { return this.cell(col, row).attr & 15; }
  bg(col, row) { return (this.cell(col, row).attr >> 4) & 7; }
  blink(col, row) { return (this.cell(col, row).attr & 128) !== 0; }
  cursorShown() { return this.m.cursorShape !== 0; }
  contains(s) {
    for (let row = 1; row <= 25; row++) if (this.text(1, row).includes(s)) return true;
    return false;
  }
  dump() {
    let s = '\n';
    for (let row = 1; row <= 25; row++) s += this.text(1, row) + '\n';
    return s;
  }

  // Waits until pred() holds of the model (read every 15 ms); throws with the
  // screen when it has not within ms.
  async wait(what, pred, ms = 15000) {
    const end = Date.now() + ms;
    for (;;) {
      await this.refresh();
      if (this.m && pred()) return;
      if (Date.now() > end) throw new Error('waited in vain for ' + what + this.dump());
      await sleep(15);
    }
  }

  // Waits until pred() holds and the screen then stays unchanged for ms_still.
  async settle(what, pred, ms = 15000, msStill = 150) {
    const end = Date.now() + ms;
    for (;;) {
      await this.wait(what, pred, Math.max(1, end - Date.now()));
      const version = this.m.version;
      await sleep(msStill);
      await this.refresh();
      if (this.m.version === version && pred()) return;
      if (Date.now() > end) throw new Error('the screen did not settle on ' + what + this.dump());
    }
  }

  // Presses keys (puppeteer key names, or the characters of a string).
  async press(...names) {
    for (const n of names) await this.page.keyboard.press(n);
  }
  async type(text) {
    await this.page.keyboard.type(text);
  }

  // The keys the program took, with the waits it took them in.
  async typed() { return this.page.evaluate(() => window.swTest.typed); }
  // The record files in the page's storage: name -> bytes.
  async storedRecords() {
    const stored = await this.page.evaluate(() => {
      const out = {};
      for (let i = 0; i < localStorage.length; i++) {
        const k = localStorage.key(i);
        if (k.startsWith('shirewise/')) out[k.slice(10)] = localStorage.getItem(k);
      }
      return out;
    });
    const files = {};
    for (const [name, b64] of Object.entries(stored)) files[name] = Buffer.from(b64, 'base64');
    return files;
  }
  // The picture's own 720x400 pixels as RGB bytes (what the page's canvases
  // are drawn from), with the frame it holds.
  async canvas() {
    const got = await this.page.evaluate(() => ({
      rgb: window.swTest.pixels(),
      frame: window.swTest.frame,
      model: window.swTest.model(),
    }));
    return { rgb: Buffer.from(got.rgb, 'base64'), frame: got.frame, model: got.model };
  }
}

// The pixels the shared renderer draws for a model in the given phases.
export function renderNatively(model, textOn, cursorOn) {
  const input = Buffer.alloc(4005);
  Buffer.from(model.cells).copy(input, 0);
  input[4000] = model.cursorCol;
  input[4001] = model.cursorRow;
  input[4002] = model.cursorShape;
  input[4003] = textOn ? 1 : 0;
  input[4004] = cursorOn ? 1 : 0;
  return execFileSync(path.join(toolsDir, 'sw_web_render'), { input, maxBuffer: 4 << 20 });
}

// Plays the keys the page took again in the headless host, in dir, with the
// page's clock (?wall=) and start value (?mix=, 0 by default); returns its
// report and exit status.
export function replay(typed, wall, evt, dir, mix = 0) {
  const script = typed.map((k) => k.wait + ' ' + k.word.toString(16)).join('\n') + '\n';
  const r = spawnSync(path.join(toolsDir, evt ? 'sw_web_replay_evt' : 'sw_web_replay'),
                      [String(wall), String(mix)], { input: script, cwd: dir, encoding: 'utf8' });
  return { status: r.status, out: r.stdout + r.stderr };
}

// Decodes a PNG of 8-bit RGB or RGBA (what Chromium's screenshots are) into
// { width, height, rgb } with three bytes a pixel.
export function decodePng(png) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos);
    const type = png.toString('latin1', pos + 4, pos + 8);
    const data = png.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 2 && data[9] !== 6)) {
        throw new Error('unexpected PNG format');
      }
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const cur = Buffer.alloc(stride), prev = Buffer.alloc(stride);
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i],
        c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      cur.copy(rgb, (y * width + x) * 3, x * channels, x * channels + 3);
    }
    cur.copy(prev);
  }
  return { width, height, rgb };
}
