// SPDX-License-Identifier: GPL-3.0-or-later
// ---- Sleeps that a key ends early ----

const sleepers = new Set();  // ends the sleeps in progress early (at a key)
const channel = new MessageChannel();
let channelSteps = [];
channel.port1.onmessage = () => {
  const steps = channelSteps;
  channelSteps = [];
  for (const step of steps) step();
};

// Resolves after ms (ms < 0: only a key ends it) or at the next key. A
// pause (exact) ends on time: browsers hold timers nested deeper than five
// back to 4 ms and fire them a few milliseconds late while they paint, so
// its last kTailMs pass in message-loop steps, which still let key events
// in. Each sleep keeps its own timer, so one that a benchmark or a test
// runs beside the program's leaves the program's alone.
const kTailMs = 4;
function sleep(ms, exact) {
  if (keys.length > 0) return Promise.resolve();
  return new Promise((resolve) => {
    const due = performance.now() + ms;
    let timer = 0, finished = false;
    const done = () => {
      finished = true;
      clearTimeout(timer);
      sleepers.delete(done);
      resolve();
    };
    sleepers.add(done);
    if (ms < 0) return;
    const step = () => {
      if (finished) return;
      const now = performance.now();
      const left = due - now;
      if (left <= 0) {
        if (testing && exact && sw.test.sleeps.length < 100000) {
          sw.test.sleeps.push([ms, now - due]);
        }
        return done();
      }
      if (!exact) {
        timer = setTimeout(done, left);
      } else if (left > kTailMs) {
        timer = setTimeout(step, left - kTailMs);
      } else {
        channelSteps.push(step);
        channel.port2.postMessage(0);
      }
    };
    step();
  });
}

