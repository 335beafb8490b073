// SPDX-License-Identifier: GPL-3.0-or-later
// ---- What the page's tests read (only with ?test in the address) ----

if (testing) {
  sw.test = {
    frame: { version: -1, textOn: true, cursorOn: true, count: 0 },
    // The first frames' versions and times (ms since the page was opened).
    frameLog: [],
    // Every change of phase the page showed: when (ms since the page was
    // opened) and the phases it showed then.
    phaseLog: [],
    // Every sleep that ran to its time: what it asked for and how late it ended (ms).
    sleeps: [],
    ended: null,
    // The screen model now: 4000 bytes of (character, attribute), the cursor and the version.
    model() {
      const l = modelLayout;
      if (!l) return null;
      const base = l.ptr;
      const versionAt = base + l.version;
      return {
        cells: Array.from(HEAPU8.subarray(base + l.cells, base + l.cells + 4000)),
        cursorCol: HEAP32[(base + l.col) >> 2],
        cursorRow: HEAP32[(base + l.row) >> 2],
        cursorShape: HEAPU8[base + l.shape],
        version: HEAPU32[versionAt >> 2] + HEAPU32[(versionAt + 4) >> 2] * 4294967296,
      };
    },
    keysWaiting() { return keys.length; },
    // The picture as the program drew it: 720x400 RGB bytes in base64.
    pixels() {
      const d = sw.readPixels(0, 0, 720, 400);
      let s = '';
      for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
      return btoa(s);
    },
    // Every tone the program asked for (Hz, 0 = silence), and the wave it sounded with.
    tones: [],
    wave: null,
    // Every key the program took, with the number of the wait it took it in.
    typed: [],
    prescale: () => prescale,
    reportUrl: null,
  };
  window.swTest = sw.test;
}
