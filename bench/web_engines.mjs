// SPDX-License-Identifier: GPL-3.0-or-later
// The page in each browser engine (bench/web.sh --engines): Chromium,
// Firefox ESR and WebKitGTK (Safari's engine), each at a laptop's window.
// For each: the time from opening the page to the notice screen shown, and
// the processor time of all the browser's processes at a still menu (its
// bottom row blinking) and at a card waiting for its answer (the cursor
// blinking), beside the same browser's on about:blank, so that each engine
// is measured against itself. Prints figures; never passes or fails.
//   node bench/web_engines.mjs [--quick] [--seconds N] [--size WxH] [--engine NAME]...
//     [--query Q]   (Q added to the page's address)
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { cpuUsed, engineMissing, kEngineNames, startEngine } from '../tests/web/engines.mjs';
import { runSetupPanel } from '../tests/web/game_steps.mjs';
import { checks, choose, kWhereTo, passNotice, passTitle, reachWhereTo } from '../tests/web/steps.mjs';
import { Page, sleep } from '../tests/web/support.mjs';

const argv = process.argv.slice(2);
const quick = argv.includes('--quick');
const option = (name, otherwise) => {
  const at = argv.indexOf(name);
  return at >= 0 ? argv[at + 1] : otherwise;
};
const sizeText = option('--size', '1280x657');
const size = { width: Number(sizeText.split('x')[0]), height: Number(sizeText.split('x')[1]) };
const engines = argv.flatMap((a, i) => (argv[i - 1] === '--engine' ? [a] : []));
const seconds = Number(option('--seconds', quick ? 5 : 20));
const opens = quick ? 4 : 12;
checks.canvas = false;
const url = pathToFileURL(path.join(process.env.SW_WEB_DIR, 'shirewise.html')).href + '?test' +
  (option('--query', '') ? '&' + option('--query', '') : '');

const percent = (x) => (100 * x).toFixed(3) + ' %';
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// The share of one core the engine's processes (and, apart, the X server
// WebKitGTK draws into) used over the next `seconds`, after a second's rest.
async function cpuShare(engine) {
  await sleep(1000);
  const a = engine.cpuSample(), xa = engine.xSample ? engine.xSample() : new Map();
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const b = engine.cpuSample(), xb = engine.xSample ? engine.xSample() : new Map();
  const wall = (Date.now() - t0) / 1000;
  const used = cpuUsed(a, b), byName = {};
  for (const name of Object.keys(used)) byName[name] = used[name] / wall;
  return { all: byName.all, byName, x: cpuUsed(xa, xb).all / wall };
}

// The processes that used most, as "name 0.12 %".
function busiest(share) {
  return Object.entries(share.byName).filter(([n, v]) => n !== 'all' && v > 0)
    .sort((p, q) => q[1] - p[1]).slice(0, 4).map(([n, v]) => `${n} ${percent(v)}`).join(', ');
}

// Prints a span's share beside about:blank's.
function report(what, share, blank) {
  const times = blank.all > 0 ? (share.all / blank.all).toFixed(1) + ' times about:blank' :
    'about:blank used nothing measurable';
  const x = share.x || blank.x ? `; the X server ${percent(share.x)} (on about:blank ${percent(blank.x)})` : '';
  console.log(`  ${what}: all the browser's processes ${percent(share.all)} of one core, ${times}` +
              ` (${busiest(share)})${x}`);
}

console.log(`== the page in each engine, at a ${size.width}x${size.height} window, ` +
            `${seconds} s a span`);
for (const name of engines.length ? engines : kEngineNames) {
  const missing = engineMissing(name);
  if (missing) {
    console.log(`${name}: SKIPPED: ${missing}`);
    continue;
  }
  const engine = await startEngine(name);
  try {
    console.log(`${name} (${await engine.version()}):`);
    await engine.open('about:blank', size);
    await sleep(2000);
    const blank = await cpuShare(engine);
    console.log(`  about:blank: all the browser's processes ${percent(blank.all)} of one core` +
                ` (${busiest(blank) || 'none'})` + (blank.x ? `; the X server ${percent(blank.x)}` : ''));
    // Opening to the notice screen standing whole on the canvas (from navigation start).
    const times = [];
    let s = null;
    for (let k = 0; k < opens; k++) {
      await engine.open('about:blank', size);
      s = new Page(await engine.open(url, size));
      await s.settle('the notice screen',
                     () => s.bg(78, 18) === 3 && s.text(38, 17, 10) !== ' '.repeat(10), 15000, 50);
      const log = await s.page.evaluate(() => swTest.frameLog);
      times.push(log.find((f) => f.version >= s.m.version).at);
    }
    const sorted = [...times].sort((a, b) => a - b);
    console.log(`  open to the notice screen shown: median ${median(times).toFixed(1)} ms ` +
                `(${sorted.map((t) => t.toFixed(0)).join(' ')}; ${times.length} opens)`);
    const layout = await s.page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return `${r.width.toFixed(1)}x${r.height.toFixed(1)} CSS px, drawn at ${swTest.prescale()}x`;
    });
    console.log(`  the screen: ${layout}`);
    await passNotice(s);
    await passTitle(s);
    await reachWhereTo(s);
    report('still menu ("Where to?", its bottom row blinking)', await cpuShare(engine), blank);
    await choose(s, kWhereTo, 54, 18, 0, 6, 0);
    await runSetupPanel(s);
    await s.settle('the first card', () => s.cursorShown() && s.m.cursorRow > 1);
    report('a card waiting for its answer (the cursor blinking)', await cpuShare(engine), blank);
  } finally {
    await engine.stop();
  }
}
