// SPDX-License-Identifier: GPL-3.0-or-later
// ---- The blink and cursor phases ----

// The page shows the phases of blinking text and of the cursor itself, so
// that the program sleeps through them: with each new screen the program
// hands over its looks (the blinking rows with the text hidden and shown,
// drawn without the cursor; the cursor's cell in its four looks), and at
// each change of phase, timed by the program's own clock (sw_phases_at), the
// page puts the look of the phase into the picture.
const lessMotion = window.matchMedia
  ? window.matchMedia('(prefers-reduced-motion: reduce)')
  : null;
// (Kept: asking the query at each blink costs a style check.)
let steady = lessMotion && lessMotion.matches ? 1 : 0;
const steadyText = () => steady;
// The looks handed over for the next screen.
let looks = { rows: [null, null], rowsAt: 0, cursor: null, cursorAt: null };
let phases = null;  // the screen's: its looks and the phases shown
let phaseTimer = 0;

// Takes the look of the blinking rows y0 to y1 - 1 with their text shown or hidden.
function phaseRows(ptr, y0, y1, textOn) {
  const bytes = new Uint8ClampedArray(HEAPU8.slice(ptr + y0 * 2880, ptr + y1 * 2880).buffer);
  looks.rows[textOn ? 1 : 0] = new ImageData(bytes, 720, y1 - y0);
  looks.rowsAt = y0;
}

// Takes the four looks of the cursor's cell, whose corner is pixel (x, y).
function phaseCursor(ptr, x, y) {
  looks.cursor = [0, 1, 2, 3].map((k) => {
    const bytes = HEAPU8.slice(ptr + k * 576, ptr + (k + 1) * 576);
    return new ImageData(new Uint8ClampedArray(bytes.buffer), 9, 16);
  });
  looks.cursorAt = [x, y];
}

// A new screen, drawn in the phases textOn and cursorOn: its phases are
// shown from the looks handed over for it.
function startPhases(version, textOn, cursorOn, textPhases, cursorPhases) {
  clearTimeout(phaseTimer);
  phases = {
    version: version,
    rows: textPhases ? looks.rows : null,
    rowsAt: looks.rowsAt,
    cursor: cursorPhases ? looks.cursor : null,
    cursorAt: looks.cursorAt,
    textOn: textOn,
    cursorOn: cursorOn,
  };
  looks = { rows: [null, null], rowsAt: 0, cursor: null, cursorAt: null };
  if (!phases.rows && !phases.cursor) {
    phases = null;
    return;
  }
  // Each look also in a canvas of its own, drawn from at each change: a
  // canvas that does not change is drawn from without a copy of it.
  phases.rowLooks = phases.rows ? phases.rows.map(lookCanvas) : null;
  phases.cursorLooks = phases.cursor ? phases.cursor.map(lookCanvas) : null;
  phaseTimer = setTimeout(showPhases, 0);
}

// A canvas holding a look.
function lookCanvas(look) {
  const c = document.createElement('canvas');
  c.width = look.width;
  c.height = look.height;
  c.getContext('2d', kCanvasKind).putImageData(look, 0, 0);
  return c;
}

// Puts the looks of the phases now into the picture, then waits for the next change.
function showPhases() {
  const p = phases;
  if (!p) return;
  const now = performance.now();
  const bits = Module._sw_phases_at(now);
  const textOn = steadyText() === 1 || (bits & 1) !== 0, cursorOn = (bits & 2) !== 0;
  const textChanged = !!p.rows && textOn !== p.textOn;
  const cursorChanged = !!p.cursor && (textChanged || cursorOn !== p.cursorOn);
  if (textChanged || cursorChanged) {
    const cursorLook = (textOn ? 1 : 0) | (cursorOn ? 2 : 0);
    // (The cursor's look goes in after the rows, which are drawn without it.)
    if (textChanged) sourceContext.putImageData(p.rows[textOn ? 1 : 0], 0, p.rowsAt);
    if (cursorChanged) {
      sourceContext.putImageData(p.cursor[cursorLook], p.cursorAt[0], p.cursorAt[1]);
    }
    if (textChanged) {
      showPhaseRows(p.rowsAt, p.rowsAt + p.rows[0].height, p.rowLooks[textOn ? 1 : 0]);
    }
    if (cursorChanged) {
      cursorCell = p.cursorAt;
      placeCursor(p.cursorLooks[cursorLook]);
    }
    p.textOn = textOn;
    p.cursorOn = cursorOn;
    if (testing) {
      noteFrame(p.version, textOn, cursorOn);
      const log = sw.test.phaseLog;
      if (log.length < 1000) log.push({ at: now, textOn: textOn, cursorOn: cursorOn });
    }
  }
  // Blinking text shown steadily needs no more changes.
  if (p.cursor || (p.rows && steadyText() === 0)) {
    const waitMs = Module._sw_next_phase_change_ms(now, p.cursor ? 1 : 0);
    phaseTimer = setTimeout(showPhases, waitMs);
  }
}
// Asking for less motion, or no longer, takes effect at once.
if (lessMotion && lessMotion.addEventListener) {
  lessMotion.addEventListener('change', () => {
    steady = lessMotion.matches ? 1 : 0;
    clearTimeout(phaseTimer);
    showPhases();
  });
}

// Notes for the page's tests a frame shown (of a new screen or a phase).
function noteFrame(version, textOn, cursorOn) {
  const t = sw.test;
  t.frame = { version: version, textOn: !!textOn, cursorOn: !!cursorOn, count: t.frame.count + 1 };
  if (t.frameLog.length < 50) t.frameLog.push({ version: version, at: performance.now() });
}
