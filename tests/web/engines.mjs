// SPDX-License-Identifier: GPL-3.0-or-later
// The three browser engines a family's browser is made of, each driven the
// same way: Chromium (headless, over its DevTools protocol), Firefox ESR
// (headless, over WebDriver BiDi) and WebKitGTK, Safari's engine (its
// MiniBrowser under an X server in memory, over WebKitWebDriver). Each
// opens a page at a window size, reads it with evaluate(), types keys and
// samples the processor time its processes have used; a page of it works
// with the tests' Page (support.mjs), so the tests' steps run in all three.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

const require = createRequire(path.join(process.env.SW_NODE_MODULES, 'x.js'));
const puppeteer = require('puppeteer-core');

export const kEngineNames = ['chromium', 'firefox', 'webkit'];
const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Why an engine cannot run here, or '' when it can.
export function engineMissing(name) {
  if (name === 'chromium') {
    return existsSync(process.env.SW_CHROMIUM || '/usr/bin/chromium') ? '' : 'no chromium';
  }
  if (name === 'firefox') return existsSync('/usr/bin/firefox-esr') ? '' : 'no firefox-esr';
  if (!existsSync('/usr/bin/WebKitWebDriver')) return 'no WebKitWebDriver (webkit2gtk-driver)';
  if (!existsSync(kMiniBrowser)) return 'no MiniBrowser (libwebkit2gtk-4.1-0)';
  return existsSync('/usr/bin/Xvfb') ? '' : 'no Xvfb (xvfb)';
}

// The processor time used so far by each process below root (root
// included unless withoutRoot), from /proc: pid -> { name, coarse, fine }.
// coarse (stat, in 10 ms ticks) counts the threads that have ended too;
// fine (the threads' schedstat, in nanoseconds) only those still running.
export function cpuSample(root, { withoutRoot = false } = {}) {
  const parents = new Map(), stats = new Map();
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(pid), Number(fields[1]));
      stats.set(Number(pid), { stat, fields });
    } catch { /* gone */ }
  }
  const sample = new Map();
  for (const [pid, { stat, fields }] of stats) {
    let p = pid;
    while (p > 1 && p !== root) p = parents.get(p) || 0;
    if (p !== root || (withoutRoot && pid === root)) continue;
    try {
      // (Chromium's processes all have its name: they are told apart by their --type.)
      const type = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      let fine = 0;
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        fine += Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
      }
      sample.set(pid, {
        name: type ? type[1] : stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')),
        coarse: (Number(fields[11]) + Number(fields[12])) / 100,  // USER_HZ on Linux
        fine,
      });
    } catch { /* gone */ }
  }
  return sample;
}

// The processor seconds used between two samples, in all and by process
// name: each process's fine time, or its coarse time where threads ended
// meanwhile (so that their time is not lost or taken off).
export function cpuUsed(a, b) {
  const byName = { all: 0 };
  for (const [pid, now] of b) {
    const before = a.get(pid) || { coarse: 0, fine: 0 };
    const coarse = now.coarse - before.coarse, fine = now.fine - before.fine;
    const used = fine < 0 || coarse - fine > 0.02 ? coarse : fine;
    byName.all += used;
    byName[now.name] = (byName[now.name] || 0) + used;
  }
  return byName;
}

// A free port on this computer's own address.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const port = server.address().port;
      server.close(() => resolve(port));
    });
  });
}

// An X server in memory of its own; resolves to { display, process }.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
                    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let out = '';
    x.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve({ display: ':' + out.trim(), process: x });
    });
    x.once('exit', (code) => reject(new Error('Xvfb ended with ' + code)));
  });
}

// Chromium or Firefox through puppeteer: pages are puppeteer's own.
class PuppeteerEngine {
  constructor(name) {
    this.name = name;
  }

  async start() {
    if (this.name === 'chromium') {
      this.profile = mkdtempSync(path.join(tmpdir(), 'sw-engine-profile-'));
      this.browser = await puppeteer.launch({
        executablePath: process.env.SW_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        userDataDir: this.profile,
        args: ['--no-sandbox', '--no-first-run', '--disable-gpu', '--mute-audio',
               '--host-resolver-rules=MAP * ~NOTFOUND'],
      });
    } else {
      this.browser = await puppeteer.launch({
        product: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: '/usr/bin/firefox-esr',
        headless: true,
        extraPrefsFirefox: { 'media.volume_scale': '0.0' },
      });
    }
    this.root = this.browser.process().pid;
    // One tab only, so that nothing else of the browser draws.
    const pages = await this.browser.pages();
    this.page = pages[0] || await this.browser.newPage();
    for (const other of pages.slice(1)) await other.close();
    return this;
  }

  version() { return this.browser.version(); }

  // Opens url in the engine's one tab at a window of size.
  async open(url, size) {
    await this.page.setViewport({ width: size.width, height: size.height });
    await this.page.goto(url);
    return this.page;
  }

  cpuSample() { return cpuSample(this.root); }

  async stop() {
    if (this.browser) await this.browser.close().catch(() => {});
    this.browser = null;
    if (this.profile) rmSync(this.profile, { recursive: true, force: true });
  }
}

// The WebDriver key values of the keys the tests' steps press.
const kWebDriverKeys = {
  Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Tab: '\uE004',
  ArrowUp: '\uE013', ArrowDown: '\uE015', ArrowLeft: '\uE012', ArrowRight: '\uE014',
};

// WebKitGTK's MiniBrowser, over plain WebDriver: its page is an object
// with puppeteer's evaluate() and keyboard.press() and type().
class WebKitEngine {
  constructor() {
    this.name = 'webkit';
  }

  async start() {
    this.x = await startXvfb();
    const port = await freePort();
    this.driver = spawn('WebKitWebDriver', ['--port=' + port],
                        { stdio: 'ignore', env: { ...process.env, DISPLAY: this.x.display } });
    this.base = `http://127.0.0.1:${port}`;
    for (let k = 0; ; k++) {
      try {
        await fetch(this.base + '/status');
        break;
      } catch (e) {
        if (k > 100) throw e;
        await sleep(50);
      }
    }
    const session = await this.call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
        binary: kMiniBrowser, args: ['--automation'],
      } } },
    });
    this.session = '/session/' + session.sessionId;
    this.browserVersion = session.capabilities.browserVersion;
    this.page = this.makePage();
    return this;
  }

  async version() { return 'WebKitGTK ' + this.browserVersion; }

  // One WebDriver command; its value (throws WebDriver's error).
  async call(method, where, body) {
    const r = await fetch(this.base + where, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await r.json();
    if (answer.value && answer.value.error) {
      throw new Error(`${where}: ${answer.value.error}: ${answer.value.message}`);
    }
    return answer.value;
  }

  makePage() {
    const engine = this;
    const keys = async (values) => {
      const actions = [];
      for (const v of values) actions.push({ type: 'keyDown', value: v }, { type: 'keyUp', value: v });
      await engine.call('POST', engine.session + '/actions',
                        { actions: [{ type: 'key', id: 'keys', actions }] });
      await engine.call('DELETE', engine.session + '/actions');
    };
    return {
      // fn(...args) in the page, awaited; its value as JSON.
      async evaluate(fn, ...args) {
        const script = 'const done = arguments[arguments.length - 1];' +
          `Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1)))` +
          '.then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ error: String(e) }));';
        const got = await engine.call('POST', engine.session + '/execute/async',
                                      { script, args });
        if (got && 'error' in got) throw new Error(got.error);
        return got.ok;
      },
      keyboard: {
        press: (name) => keys([kWebDriverKeys[name] || name]),
        type: (text) => keys(Array.from(text)),
      },
    };
  }

  // Opens url at a window whose page is size: the window's own parts
  // (MiniBrowser's toolbar) added to it.
  async open(url, size) {
    await this.call('POST', this.session + '/url', { url: 'about:blank' });
    const inner = await this.page.evaluate(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
    await this.call('POST', this.session + '/window/rect',
                    { width: size.width + inner[0], height: size.height + inner[1] });
    await this.call('POST', this.session + '/url', { url });
    return this.page;
  }

  // The browser's processes: MiniBrowser and the engine's own processes below it.
  cpuSample() { return cpuSample(this.driver.pid, { withoutRoot: true }); }
  // The X server's processor seconds, apart: it draws what MiniBrowser shows.
  xSample() { return cpuSample(this.x.process.pid); }

  async stop() {
    if (this.session) await this.call('DELETE', this.session).catch(() => {});
    this.session = null;
    if (this.driver) this.driver.kill();
    if (this.x) this.x.process.kill();
  }
}

// An engine by name, started.
export function startEngine(name) {
  return (name === 'webkit' ? new WebKitEngine() : new PuppeteerEngine(name)).start();
}
