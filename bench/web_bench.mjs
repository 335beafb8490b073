// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the page in headless Chromium (bench/web.sh): its size, the time
// from opening it to the notice screen, the CPU it uses at an idle menu, and
// how late its waits end. Prints figures; never passes or fails.
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { runSetupPanel } from '../tests/web/game_steps.mjs';
import { checks, choose, kWhereTo, passNotice, passTitle, reachWhereTo } from '../tests/web/steps.mjs';
import { Browser, sleep } from '../tests/web/support.mjs';

const quick = process.argv.includes('--quick');
checks.canvas = false;
const dir = process.env.SW_WEB_DIR;

function stats(values) {
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { n: v.length, median: at(0.5), p90: at(0.9), p99: at(0.99), max: v[v.length - 1] };
}
const ms = (x) => x.toFixed(2) + ' ms';

// CPU seconds used so far by the browser's processes, in all and by kind
// (the renderers, the GPU process, the browser itself...), and by each
// renderer process (renderer:PID).
function browserCpuSeconds(rootPid) {
  const tick = 100;  // USER_HZ on Linux
  const parentOf = (p) => Number(readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
  const byKind = { all: 0 };
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      let p = Number(pid);
      for (let k = 0; k < 5 && p > 1 && p !== rootPid; k++) p = parentOf(p);
      if (p !== rootPid) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const used = (Number(fields[11]) + Number(fields[12])) / tick;
      const type = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      const kind = type ? type[1] : 'browser';
      byKind[kind] = (byKind[kind] || 0) + used;
      if (kind === 'renderer') byKind['renderer:' + pid] = used;
      byKind.all += used;
    } catch { /* gone */ }
  }
  return byKind;
}

console.log('== the page in headless Chromium');
for (const name of ['shirewise', 'shirewise-evt']) {
  const bytes = readFileSync(path.join(dir, name + '.html'));
  console.log(`${name}.html: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip -9`);
}

const browser = await new Browser().start();
try {
  // Opening to the notice screen standing whole on the canvas.
  const opens = [];
  for (let k = 0; k < (quick ? 5 : 20); k++) {
    const s = await browser.open('shirewise', 'test');
    await s.settle('the notice screen', () => s.bg(78, 18) === 3 && s.text(38, 17, 10) !== ' '.repeat(10), 15000, 50);
    const log = await s.page.evaluate(() => swTest.frameLog);
    const frame = log.find((f) => f.version >= s.m.version);
    opens.push(frame.at);
    await s.page.close();
  }
  const o = stats(opens);
  console.log(`open to the notice screen shown (from navigation start): median ${ms(o.median)}, p90 ${ms(o.p90)} (${o.n} opens)`);

  // The waits of the title sequence, and pauses of set lengths through the page's own sleep.
  const s = await browser.open('shirewise', 'test');
  // Only the page's tab open, so that the busiest renderer is the page's own
  // (the first, empty tab's renderer would count besides it).
  for (const other of await browser.browser.pages()) if (other !== s.page) await other.close();
  const cdp = await s.page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const pid = browser.browser.process().pid;
  const seconds = quick ? 5 : 20;
  // CPU while a screen waits: the busy share of the page's main thread and of all of Chromium.
  const idle = async (what) => {
    await sleep(1000);
    const a = await metric(), cpuA = browserCpuSeconds(pid), t0 = Date.now();
    await sleep(seconds * 1000);
    const b = await metric(), cpuB = browserCpuSeconds(pid), wall = (Date.now() - t0) / 1000;
    const used = (kind) => (cpuB[kind] || 0) - (cpuA[kind] || 0);
    const share = (seconds) => (100 * seconds / wall).toFixed(2) + ' %';
    // The page's renderer: the renderer process that worked most.
    const renderers = Object.keys(cpuB).filter((k) => k.startsWith('renderer:')).map(used);
    const page = Math.max(0, ...renderers);
    console.log(`${what} for ${seconds} s: page's main thread busy ${(100 * (b.TaskDuration - a.TaskDuration) / wall).toFixed(2)} % ` +
                `(script ${(1000 * (b.ScriptDuration - a.ScriptDuration) / wall).toFixed(2)} ms/s); of one core: ` +
                `the page's renderer process ${share(page)} (other renderers ${share(used('renderer') - page)}), ` +
                `GPU process ${share(used('gpu-process'))}, browser process ${share(used('browser'))}, ` +
                `all of Chromium ${share(used('all'))}`);
  };
  await s.settle('the notice screen', () => s.bg(78, 18) === 3 && s.text(38, 17, 10) !== ' '.repeat(10));
  await idle('notice screen (nothing blinks)');
  await passNotice(s);
  await passTitle(s);
  await reachWhereTo(s);
  const game = await s.page.evaluate(() => swTest.sleeps.filter(([want]) => want >= 1).map(([, late]) => late));
  const g = stats(game);
  console.log(`waits of the title sequence ending late: median ${ms(g.median)}, p99 ${ms(g.p99)} (${g.n} waits)`);

  // CPU at the idle main menu ("Do You Need Instructions?", its bottom row blinking).
  await idle('idle main menu (a row blinking)');

  // CPU at the first card of a game, waiting for its answer (the cursor blinking).
  await choose(s, kWhereTo, 54, 18, 0, 6, 0);
  await runSetupPanel(s);
  await s.settle('the first card', () => s.cursorShown() && s.m.cursorRow > 1);
  await idle('a card waiting for its answer (the cursor blinking)');

  // Pauses of 1, 40, 80 and 150 ms through the same sleep the program's waits use.
  for (const want of [1, 40, 80, 150]) {
    const n = quick ? 10 : want >= 80 ? 30 : 60;
    const late = await s.page.evaluate(async (want, n) => {
      const out = [];
      for (let k = 0; k < n; k++) {
        const t0 = performance.now();
        await Module.sw.sleep(want, true);
        out.push(performance.now() - t0 - want);
      }
      return out;
    }, want, n);
    const p = stats(late);
    console.log(`pause ${want} ms: overshoot median ${ms(p.median)}, p99 ${ms(p.p99)} (${p.n})`);
  }

  // The Weak Ones game: the lock question after the bonus colour's Enter
  // (the set-up panel reads the practice log there), and the cloth after the
  // panel's last key (the deck planned there), with logs of no, 10,000 and
  // 30,000 cards (about 2 MB, of which the game reads the last 1 MB) in the
  // page's storage.
  const header = 'started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,' +
    'backspaces,carries,mistake';
  const logOf = (cards) => {
    const lines = [header];
    for (let i = 0; i < cards; i++) {
      const day = String(1 + Math.floor(i / 300) % 28).padStart(2, '0');
      const a = 10 + (i * 7) % 90, b = 10 + (i * 13) % 90, typed = i % 4 === 0 ? a + b + 1 : a + b;
      lines.push(`2026-0${1 + Math.floor(i / 8400) % 9}-${day}T10:00:00+01:00,${1 + i % 10},+,10-99,,${a},${b},` +
                 `${a + b},${typed},${typed === a + b ? 1 : 0},0,4.0,0,,${typed === a + b ? '' : 'off by one'}`);
    }
    return lines.join('\r\n') + '\r\n';
  };
  // Ms from the last key pressed until the screen shows what `shown` looks for.
  const sinceKey = (page, what) => page.evaluate((what) => new Promise((resolve) => {
    const t0 = window.benchKeyAt;
    const cells = () => swTest.model().cells;
    const shown = {
      lock: () => cells()[((19 - 1) * 80 + 34) * 2] === 83,  // the S of "Set  Lock?"
      cloth: () => ((cells()[1] >> 4) & 7) !== 4,            // row 1 no longer the panel's red
    }[what];
    const poll = () => (shown() ? resolve(performance.now() - t0) : setTimeout(poll, 0));
    poll();
  }), what);
  for (const cards of [0, 10000, 30000]) {
    const log = cards ? Buffer.from(logOf(cards), 'latin1') : null;
    const lockMs = [], clothMs = [];
    for (let k = 0; k < (quick ? 2 : 5); k++) {
      const w = await browser.open('shirewise', 'test', {
        beforeLoad: async (page) => {
          await page.evaluateOnNewDocument((b64) => {
            window.addEventListener('keydown', () => { window.benchKeyAt = performance.now(); }, true);
            if (b64 && !sessionStorage.getItem('seeded')) {
              sessionStorage.setItem('seeded', '1');
              localStorage.setItem('shirewise/practice.csv', b64);
            }
          }, log ? log.toString('base64') : '');
        },
      });
      await passNotice(w);
      await passTitle(w);
      await reachWhereTo(w);
      await choose(w, kWhereTo, 54, 18, 0, 6, 0);
      await w.settle('the set-up panel', () => w.at(12, 4, 'Add       +'));
      await choose(w, ['Add       +', 'Subtract  -'], 12, 4, 0, 0, 5);
      await choose(w, ['0 -  9', '0 - 19', '10--99'], 60, 4, 2, 0, 6);
      await choose(w, [' 5 Problems', '10 Problems', '15 Problems', '20 Problems'], 12, 15, 0, 0, 2);
      await w.settle('the bonus colours', () => w.at(61, 22, 'Gray   '));
      await w.press('Enter');
      lockMs.push(await sinceKey(w.page, 'lock'));
      await w.settle('the lock question', () => w.at(35, 19, 'Set  Lock?'));
      const offered = w.at(35, 23, 'Weak Ones');
      if (offered) await w.press('ArrowUp');
      await w.press('Enter');
      await w.settle('the cloths', () => w.at(35, 4, 'Smooth Felt'));
      await w.press('Enter');
      await w.settle('the cloth\'s cheer', () => w.text(35, 14, 10).trim() !== '');
      await w.press('Enter');
      clothMs.push(await sinceKey(w.page, 'cloth'));
      if (k === 0) console.log(`Weak Ones with ${cards} cards in the page's storage: ${offered ? '' : 'not '}offered`);
      await w.page.close();
    }
    const l = stats(lockMs), c = stats(clothMs);
    console.log(`${cards} cards: the lock question ${ms(l.median)} after the key (slowest ${ms(l.max)}), ` +
                `the cloth ${ms(c.median)} after the panel's last key (slowest ${ms(c.max)})`);
  }
} finally {
  await browser.close();
}
