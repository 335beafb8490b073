// SPDX-License-Identifier: GPL-3.0-or-later
// ---- The layout: the screen as large as the space allows, the keys beside or below ----

const bar = $('bar');  // the strip below the screen: the parents' corner and the font's credit
// Its height: on a touch screen, room for a finger on "For parents" (as on the page's keys).
const barPx = () => (touchKeys ? 48 : 24);
const kGapPx = 8;
let touchKeys = false;  // the page's own keys are shown (a touch has been seen)
let box = { x: 0, y: 0, w: 720, h: 400 };  // the screen's place in CSS pixels

// The scale of the picture in device pixels for a space of w x h CSS
// pixels: as large as fits, the aspect kept (black around).
function scaleFor(w, h, ratio) {
  return Math.min((w * ratio) / 720, (h * ratio) / 400);
}

// Places the screen, the keys and the bar.
function fit() {
  const ratio = window.devicePixelRatio || 1;
  const full = !!document.fullscreenElement;
  const width = window.innerWidth;
  let top = storageLine.hidden ? 0 : storageLine.offsetHeight;
  let height = window.innerHeight - top;
  let area = { x: 0, y: top, w: width, h: height };
  keysPanel.hidden = !touchKeys;
  document.body.classList.toggle('touch', touchKeys);
  bar.hidden = full;
  if (touchKeys) {
    // Keys of at least 48 CSS pixels, larger where there is room.
    const portrait = height >= width;
    let key;
    if (portrait) {
      const screenH = (width * 400) / 720;
      key = Math.min((width - 5 * kGapPx) / 4, (height - screenH - barPx() - 5 * kGapPx) / 4, 96);
    } else {
      key = Math.min((height - barPx() - 5 * kGapPx) / 4, (width * 0.3 - 5 * kGapPx) / 4, 72);
    }
    key = Math.floor(Math.max(48, key));
    const panel = 4 * key + 3 * kGapPx;
    keysPanel.style.setProperty('--key', key + 'px');
    keysPanel.style.setProperty('--gap', kGapPx + 'px');
    if (portrait) {
      area = { x: 0, y: top, w: width, h: Math.max(40, height - panel - 2 * kGapPx - barPx()) };
    } else {
      area = { x: 0, y: top, w: Math.max(80, width - panel - 2 * kGapPx), h: height - barPx() };
    }
    const scale = scaleFor(area.w, area.h, ratio);
    placeScreen(area, scale, ratio, portrait);
    const turn = $('turn');
    turn.hidden = true;
    if (portrait) {
      keysPanel.style.left = (width - panel) / 2 + 'px';
      keysPanel.style.top = box.y + box.h + kGapPx + 'px';
      // A phone held upright: a hint to turn it, where there is room below the keys.
      const below = box.y + box.h + kGapPx + panel + kGapPx;
      turn.style.top = below + 'px';
      turn.hidden = width >= 600 || height - below < barPx() + 40;
    } else {
      const right = box.x + box.w + kGapPx;
      keysPanel.style.left = right + (width - box.x - box.w - kGapPx - panel) / 2 + 'px';
      keysPanel.style.top = top + (height - barPx() - panel) / 2 + 'px';
    }
  } else {
    if (!full) area.h = Math.max(40, height - barPx());
    placeScreen(area, scaleFor(area.w, area.h, ratio), ratio, false);
  }
  // The line at the end of the game stands across the screen.
  statusBox.style.left = box.x + 'px';
  statusBox.style.width = box.w + 'px';
  statusBox.style.top = box.y + box.h * 0.4 + 'px';
  // The font's credit stands in the black below the screen where there is
  // room for it, never over the screen.
  $('credit').hidden =
    window.innerHeight - (box.y + box.h) < barPx() || (touchKeys && height < width);
}

// Sizes and places the screen canvas for a scale in device pixels:
// whole multiples pixel for pixel; other scales above 1 drawn at the whole
// multiple next above (below, from 4 on) and smoothed the rest of the way,
// so the letters stay sharp (smoothing 720x400 the whole way blurs them);
// below 1 smoothed down.
function placeScreen(area, scale, ratio, atTop) {
  const whole = Math.abs(scale - Math.round(scale)) < 1e-6;
  let next = whole || scale < 1 ? 1 : scale < 4 ? Math.ceil(scale) : Math.floor(scale);
  // (A prescale the address asks for, to compare with, in tests.)
  if (testing && params.has('prescale')) next = Number(params.get('prescale'));
  const w = (720 * scale) / ratio, h = (400 * scale) / ratio;
  // On whole device pixels, so that whole multiples stay pixel for pixel.
  const snap = (v) => Math.round(v * ratio) / ratio;
  box = {
    x: snap(area.x + (area.w - w) / 2),
    y: snap(atTop ? area.y : area.y + (area.h - h) / 2),
    w: w,
    h: h,
  };
  for (const c of [canvas, blinkCanvas]) {
    c.classList.toggle('exact', whole);
    c.style.left = box.x + 'px';
    c.style.width = w + 'px';
  }
  cursorCanvas.classList.toggle('exact', whole);
  canvas.style.top = box.y + 'px';
  canvas.style.height = h + 'px';
  sw.scale = scale;
  if (next !== prescale) {
    prescale = next;
    canvas.width = 720 * next;
    canvas.height = 400 * next;
    context.imageSmoothingEnabled = false;
    // (Before the first picture there is nothing but black to copy: the
    // page's first layout then costs no drawing while the program compiles.)
    if (pictureShown) copyRows(context, 0, 400, 0);
  }
  if (blinkRows) placeBlink();
  if (cursorCell) placeCursor();
}

// Full screen on a double click (F11 is the browser's own full screen);
// in full screen the page asks to keep Esc, which the game uses.
function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
    return;
  }
  const root = document.documentElement;
  if (!root.requestFullscreen) return;
  root.requestFullscreen().then(() => {
    if (navigator.keyboard && navigator.keyboard.lock) {
      navigator.keyboard.lock(['Escape']).catch(() => {});
    }
  }, () => {});
}

window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);
canvas.addEventListener('dblclick', toggleFullScreen);
// A touch screen shows the page's keys from the start.
if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) touchKeys = true;
// The first layout waits for the page's first frame, so that the browser
// lays the page out while the program compiles rather than before.
requestAnimationFrame(fit);
