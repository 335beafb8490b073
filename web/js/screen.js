// SPDX-License-Identifier: GPL-3.0-or-later
// ---- The screen: the program's picture and the canvases on the page drawn from it ----

// Every canvas of the page is drawn by the processor, not the graphics chip
// (willReadFrequently): an engine that composites in software (WebKitGTK
// without a graphics chip) then has a fifth to a quarter less work at each
// blink; the canvases are small or change only with a new screen.
const kCanvasKind = { alpha: false, willReadFrequently: true };
// The screen's canvas on the page.
const canvas = $('screen');
const context = canvas.getContext('2d', kCanvasKind);
// The blinking rows are drawn into a canvas of their own laid over the
// screen, handed to the compositor (an OffscreenCanvas), so that a blink
// costs the page no frame of its own: half the processor time at a menu.
const blinkCanvas = $('blink');
const blinkSurface = blinkCanvas.transferControlToOffscreen
  ? blinkCanvas.transferControlToOffscreen()
  : blinkCanvas;
const blinkContext = blinkSurface.getContext('2d', kCanvasKind);
// The cursor's cell has a canvas of its own above it, so that the
// cursor's blink redraws one cell, not every row down to blinking text.
// (Made at the cursor's first blink, which keeps it out of the page's opening.)
const cursorCanvas = $('cursor');
let cursorSurface = null, cursorContext = null;
// The program's picture at its own 720x400 pixels, off the page: the
// canvases on the page are drawn from it.
const source = document.createElement('canvas');
source.width = 720;
source.height = 400;
const sourceContext = source.getContext('2d', kCanvasKind);
const image = sourceContext.createImageData(720, 400);

let prescale = 1;       // the screen canvas holds the picture at this whole multiple
let pictureShown = false;  // the program has handed over a picture
let blinkRows = null;   // [first, last] pixel rows the blink canvas covers, or null
let cursorCell = null;  // [x, y], the picture's pixel at the cursor canvas's corner, or null

// Copies pixel rows y0 to y1 - 1 of the picture into a canvas drawn at the
// prescale, whose first row is picture row top.
function copyRows(into, y0, y1, top) {
  if (y1 <= y0) return;
  into.imageSmoothingEnabled = false;
  into.drawImage(source, 0, y0, 720, y1 - y0,
                 0, (y0 - top) * prescale, 720 * prescale, (y1 - y0) * prescale);
}

// Puts the blink canvas over the rows it covers, drawn from look (a
// canvas of those rows) or else from the picture.
function placeBlink(look) {
  const y0 = blinkRows[0], y1 = blinkRows[1];
  if (blinkSurface.width !== 720 * prescale || blinkSurface.height !== (y1 - y0) * prescale) {
    blinkSurface.width = 720 * prescale;
    blinkSurface.height = (y1 - y0) * prescale;
  }
  // (Styles are set only when they change: a change costs the page a layout.)
  const top = box.y + (box.h * y0) / 400 + 'px', height = (box.h * (y1 - y0)) / 400 + 'px';
  if (blinkCanvas.style.top !== top) blinkCanvas.style.top = top;
  if (blinkCanvas.style.height !== height) blinkCanvas.style.height = height;
  if (look) {
    blinkContext.imageSmoothingEnabled = false;
    blinkContext.drawImage(look, 0, 0, 720, y1 - y0, 0, 0, 720 * prescale, (y1 - y0) * prescale);
  } else {
    copyRows(blinkContext, y0, y1, y0);
  }
  if (blinkCanvas.hidden) blinkCanvas.hidden = false;
}

// Puts the cursor canvas over the cursor's cell, drawn from look (a
// canvas of the cell) or else from the picture.
function placeCursor(look) {
  // (No destructuring here or anywhere: the JavaScript minifier of the build drops it.)
  const x = cursorCell[0], y = cursorCell[1];
  if (!cursorContext) {
    cursorSurface = cursorCanvas.transferControlToOffscreen
      ? cursorCanvas.transferControlToOffscreen()
      : cursorCanvas;
    cursorContext = cursorSurface.getContext('2d', kCanvasKind);
  }
  if (cursorSurface.width !== 9 * prescale || cursorSurface.height !== 16 * prescale) {
    cursorSurface.width = 9 * prescale;
    cursorSurface.height = 16 * prescale;
  }
  const style = cursorCanvas.style;
  const left = box.x + (box.w * x) / 720 + 'px', top = box.y + (box.h * y) / 400 + 'px';
  const width = (box.w * 9) / 720 + 'px', height = (box.h * 16) / 400 + 'px';
  if (style.left !== left) style.left = left;
  if (style.top !== top) style.top = top;
  if (style.width !== width) style.width = width;
  if (style.height !== height) style.height = height;
  cursorContext.imageSmoothingEnabled = false;
  if (look) cursorContext.drawImage(look, 0, 0, 9, 16, 0, 0, 9 * prescale, 16 * prescale);
  else cursorContext.drawImage(source, x, y, 9, 16, 0, 0, 9 * prescale, 16 * prescale);
  if (cursorCanvas.hidden) cursorCanvas.hidden = false;
}

// Shows rows y0 to y1 - 1 of a new screen's picture on the screen canvas;
// the canvases laid over what a phase changes are hidden until the
// screen's first phase change.
function show(y0, y1) {
  pictureShown = true;
  copyRows(context, y0, y1, 0);
  if (blinkRows) {
    blinkRows = null;
    blinkCanvas.hidden = true;
  }
  if (cursorCell) {
    cursorCell = null;
    cursorCanvas.hidden = true;
  }
}

// Shows the blinking rows y0 to y1 - 1 in a phase's look: only the small
// blink canvas is redrawn, so the page repaints little.
function showPhaseRows(y0, y1, look) {
  blinkRows = [y0, y1];
  placeBlink(look);
}
