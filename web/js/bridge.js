// SPDX-License-Identifier: GPL-3.0-or-later
// ---- What host/browser.cpp calls (Module.sw), and the program's start ----

// The value the deal mixes into the clock's seconds, drawn for each start
// of the program (the program asks once a start; a test may fix it with
// ?mix=N), so that two tablets started in the same second deal different cards.
function startMix() {
  if (testing && params.has('mix')) return Number(params.get('mix')) >>> 0;
  return crypto.getRandomValues(new Uint32Array(1))[0];
}

const sw = {
  scale: 1,
  blit(ptr, y0, y1, version, textOn, cursorOn, textPhases, cursorPhases) {
    image.data.set(HEAPU8.subarray(ptr + y0 * 720 * 4, ptr + y1 * 720 * 4), y0 * 720 * 4);
    sourceContext.putImageData(image, 0, 0, 0, y0, 720, y1 - y0);
    show(y0, y1);
    screenChanged(version);
    if (testing) noteFrame(version, textOn, cursorOn);
    startPhases(version, !!textOn, !!cursorOn, !!textPhases, !!cursorPhases);
  },
  phaseRows: phaseRows,
  phaseCursor: phaseCursor,
  sleep: sleep,
  takeKey: takeKey,
  steadyText: steadyText,
  wallSeconds() {
    if (testing && params.has('wall')) return Number(params.get('wall'));
    return Math.floor(Date.now() / 1000);
  },
  startMix: startMix,
  tone: tone,
  model(ptr, cells, col, row, shape, version) {
    modelLayout = { ptr: ptr, cells: cells, col: col, row: row, shape: shape, version: version };
  },
  ended: showEnded,
  // The key word the program made of the key it took in its wait-th wait
  // (kept for the tests).
  keyWord(word, wait) {
    if (testing && word !== 0) sw.test.typed.push({ wait: wait, word: word });
  },
  // The picture's pixels (RGBA) of a rectangle, as the program drew them.
  readPixels(x, y, w, h) {
    return sourceContext.getImageData(x, y, w, h).data;
  },
};
Module.sw = sw;

Module.preRun = (Module.preRun || []).concat([() => {
  // (A program that keeps no files has no file system.)
  if (typeof FS === 'undefined') return;
  records.loadRecords();
  records.watchFiles();
}]);
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.warn(text);

// Served from the game's folder for a web server (web/build.sh --site),
// the page keeps itself for playing offline; the single file does not.
if (document.querySelector('link[rel="manifest"]') && /^https?:$/.test(location.protocol) &&
    navigator.serviceWorker) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
