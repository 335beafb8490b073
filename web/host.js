// The page's side of the browser host (host/browser.cpp calls Module.sw):
// the canvas and its layout, the keys (the keyboard's and the page's own for
// touch), the sleeps, the tones, the record files kept in the browser's
// storage for the page's origin, and the parents' corner.
'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  const params = new URLSearchParams(location.search);
  const testing = params.has('test');
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  // The blinking rows are drawn into a canvas of their own laid over the
  // screen, handed to the compositor (an OffscreenCanvas), so that a blink
  // costs the page no frame of its own: half the processor time at a menu.
  const blinkCanvas = $('blink');
  const blinkSurface = blinkCanvas.transferControlToOffscreen ? blinkCanvas.transferControlToOffscreen() : blinkCanvas;
  const blinkContext = blinkSurface.getContext('2d', { alpha: false });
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
  const sourceContext = source.getContext('2d', { alpha: false });
  const image = sourceContext.createImageData(720, 400);
  const keysPanel = $('keys');
  const typing = $('typing');
  const statusBox = $('status');
  const storageLine = $('storage');
  const bar = $('bar');

  // ---- The layout: the screen as large as the space allows, the keys beside or below ----

  const kBarPx = 24;  // the strip below the screen for the parents' corner and the credit
  const kGapPx = 8;
  let touchKeys = false;  // the page's own keys are shown (a touch has been seen)
  let prescale = 1;       // the screen canvas holds the picture at this whole multiple
  let blinkRows = null;   // [first, last] pixel rows the blink canvas covers, or null
  let cursorCell = null;  // [x, y], the picture's pixel at the cursor canvas's corner, or null
  let box = { x: 0, y: 0, w: 720, h: 400 };  // the screen's place in CSS pixels

  // The scale of the picture in device pixels for a space of w x h CSS
  // pixels. A desktop window keeps whole multiples (pixel for pixel, black
  // around); full screen and a touch device fill the space, the aspect kept.
  function scaleFor(w, h, ratio, fill) {
    const fits = Math.min((w * ratio) / 720, (h * ratio) / 400);
    if (fits < 1 || fill) return fits;
    return Math.floor(fits);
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
    bar.hidden = full;
    if (touchKeys) {
      // Keys of at least 48 CSS pixels, larger where there is room.
      const portrait = height >= width;
      let key;
      if (portrait) {
        const screenH = (width * 400) / 720;
        key = Math.min((width - 5 * kGapPx) / 4, (height - screenH - kBarPx - 5 * kGapPx) / 4, 96);
      } else {
        key = Math.min((height - kBarPx - 5 * kGapPx) / 4, (width * 0.3 - 5 * kGapPx) / 4, 72);
      }
      key = Math.floor(Math.max(48, key));
      const panel = 4 * key + 3 * kGapPx;
      keysPanel.style.setProperty('--key', key + 'px');
      keysPanel.style.setProperty('--gap', kGapPx + 'px');
      if (portrait) {
        area = { x: 0, y: top, w: width, h: Math.max(40, height - panel - 2 * kGapPx - kBarPx) };
      } else {
        area = { x: 0, y: top, w: Math.max(80, width - panel - 2 * kGapPx), h: height };
      }
      const scale = scaleFor(area.w, area.h, ratio, true);
      placeScreen(area, scale, ratio, portrait);
      const turn = $('turn');
      turn.hidden = true;
      if (portrait) {
        keysPanel.style.left = (width - panel) / 2 + 'px';
        keysPanel.style.top = box.y + box.h + kGapPx + 'px';
        // A phone held upright: a hint to turn it, where there is room below the keys.
        const below = box.y + box.h + kGapPx + panel + kGapPx;
        turn.style.top = below + 'px';
        turn.hidden = width >= 600 || height - below < kBarPx + 40;
      } else {
        keysPanel.style.left = box.x + box.w + kGapPx + (width - box.x - box.w - kGapPx - panel) / 2 + 'px';
        keysPanel.style.top = top + (height - kBarPx - panel) / 2 + 'px';
      }
    } else {
      if (!full) area.h = Math.max(40, height - kBarPx);
      placeScreen(area, scaleFor(area.w, area.h, ratio, full), ratio, false);
    }
    // The line at the end of the game stands across the screen.
    statusBox.style.left = box.x + 'px';
    statusBox.style.width = box.w + 'px';
    statusBox.style.top = box.y + box.h * 0.4 + 'px';
    // The font's credit stands in the black below the screen where there is
    // room for it, never over the screen.
    $('credit').hidden = window.innerHeight - (box.y + box.h) < kBarPx || (touchKeys && height < width);
  }

  // Sizes and places the screen canvas for a scale in device pixels:
  // whole multiples pixel for pixel; other scales above 1 drawn at the whole
  // multiple next above (below, from 4 on) and smoothed the rest of the way,
  // so the letters stay sharp (smoothing 720x400 the whole way blurs them);
  // below 1 smoothed down.
  function placeScreen(area, scale, ratio, atTop) {
    const whole = Math.abs(scale - Math.round(scale)) < 1e-6;
    let next = whole || scale < 1 ? 1 : scale < 4 ? Math.ceil(scale) : Math.floor(scale);
    if (testing && params.has('prescale')) next = Number(params.get('prescale'));  // (to compare with, in tests)
    const w = (720 * scale) / ratio, h = (400 * scale) / ratio;
    // On whole device pixels, so that whole multiples stay pixel for pixel.
    const snap = (v) => Math.round(v * ratio) / ratio;
    box = { x: snap(area.x + (area.w - w) / 2), y: snap(atTop ? area.y : area.y + (area.h - h) / 2), w: w, h: h };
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
      copyRows(context, 0, 400, 0);
    }
    if (blinkRows) placeBlink();
    if (cursorCell) placeCursor();
  }

  // Copies pixel rows y0 to y1 - 1 of the picture into a canvas drawn at the
  // prescale, whose first row is picture row top.
  function copyRows(into, y0, y1, top) {
    if (y1 <= y0) return;
    into.imageSmoothingEnabled = false;
    into.drawImage(source, 0, y0, 720, y1 - y0, 0, (y0 - top) * prescale, 720 * prescale, (y1 - y0) * prescale);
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
    const x = cursorCell[0], y = cursorCell[1];  // (no destructuring: the JavaScript minifier of the build drops it)
    if (!cursorContext) {
      cursorSurface = cursorCanvas.transferControlToOffscreen ? cursorCanvas.transferControlToOffscreen() : cursorCanvas;
      cursorContext = cursorSurface.getContext('2d', { alpha: false });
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
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
    }, () => {});
  }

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
          if (testing && exact && sw.test.sleeps.length < 100000) sw.test.sleeps.push([ms, now - due]);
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

  // ---- Keys ----

  const keys = [];  // keys not yet taken by the program: { code, ch, mods }

  // Keys the game has a use for whatever character they type.
  const kGameCodes = /^(Escape|Enter|NumpadEnter|Backspace|Tab|Arrow(Up|Down|Left|Right)|Home|End|PageUp|PageDown|Insert|Delete|F([1-46-9]|10|12)|Numpad.*)$/;

  // Whether a keydown is the browser's rather than the game's: reload (F5,
  // Ctrl+R, the reload key), full screen (F11), every shortcut with Ctrl,
  // Alt or the command key, and keys the game has no use for. AltGr (which
  // some systems report as Ctrl+Alt) types characters, so those are the game's.
  function browsersKey(e) {
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    if (e.metaKey) return true;
    if ((e.ctrlKey || e.altKey) && !altGraph) return true;
    if (kGameCodes.test(e.code)) return false;
    return Array.from(e.key || '').length !== 1;
  }

  // Hands a key to the program, waking it.
  function pushKey(code, ch, mods) {
    keys.push({ code: code, ch: ch, mods: mods });
    for (const done of [...sleepers]) done();
  }

  function onKeyDown(e) {
    startAudio();
    // The device keyboard's keys while it types into the name field come as
    // text (see onTyping).
    if (e.isComposing || e.key === 'Unidentified' || e.key === 'Process' || e.keyCode === 229) return;
    if (ended) {
      if (e.key === 'Enter' && !e.ctrlKey && !e.altKey && !e.metaKey) {
        e.preventDefault();
        playAgain();
      }
      return;
    }
    if (browsersKey(e)) return;
    e.preventDefault();
    const chars = Array.from(e.key);
    const mods = (e.shiftKey ? 1 : 0) | (e.getModifierState && e.getModifierState('NumLock') ? 8 : 0);
    pushKey(e.code, chars.length === 1 ? chars[0].codePointAt(0) : 0, mods);
    if (e.target === typing && (e.key === 'Enter' || e.key === 'Escape')) typing.blur();
  }

  // Hands the oldest key to the program (see sw_js_take_key).
  function takeKey(codePtr, codeSize, chPtr, modsPtr) {
    const key = keys.shift();
    if (!key) return 0;
    stringToUTF8(key.code, codePtr, codeSize);
    HEAP32[chPtr >> 2] = key.ch;
    HEAP32[modsPtr >> 2] = key.mods;
    return 1;
  }

  // ---- The page's own keys, for touch ----

  // What each of the page's keys types, as the keyboard's key would.
  const kPadKeys = {
    Backspace: ['Backspace', 0], Enter: ['Enter', 0], Up: ['ArrowUp', 0], Down: ['ArrowDown', 0], Escape: ['Escape', 0],
  };
  for (let d = 0; d <= 9; d++) kPadKeys[String(d)] = ['Digit' + d, 48 + d];

  // Shows the page's keys from the first touch on.
  function noticeTouch(e) {
    if (e.pointerType && e.pointerType !== 'touch' && e.pointerType !== 'pen') return;
    if (touchKeys) return;
    touchKeys = true;
    fit();
  }

  let pressedAt = 0;  // when a pointer last pressed a key of the page (a click follows it)
  function pressPadKey(button) {
    startAudio();
    const label = button.getAttribute('aria-label');
    if (label === 'Letters') {
      openTyping();
      return;
    }
    if (ended) {
      if (label === 'Enter') playAgain();
      return;
    }
    const k = kPadKeys[label];
    if (k) pushKey(k[0], k[1], 0);
  }

  keysPanel.addEventListener('pointerdown', (e) => {
    const button = e.target.closest('button');
    e.preventDefault();
    if (!button) return;
    pressedAt = performance.now();
    button.classList.add('down');
    setTimeout(() => button.classList.remove('down'), 120);
    pressPadKey(button);
  });
  // A click that no pointer pressed first: a screen reader's or a keyboard's.
  keysPanel.addEventListener('click', (e) => {
    const button = e.target.closest('button');
    if (!button || performance.now() - pressedAt < 1000) return;
    pressPadKey(button);
  });
  keysPanel.addEventListener('contextmenu', (e) => e.preventDefault());

  // ---- The device's own keyboard, for the honor roll's name ----

  // The field keeps one space, so that the device keyboard's Backspace has
  // something to delete even when the name is empty.
  function resetTyping() {
    typing.value = ' ';
    typing.setSelectionRange(1, 1);
  }
  function openTyping() {
    resetTyping();
    typing.focus({ preventScroll: true });
  }
  // Each character typed into the field goes in as a key; a deletion as Backspace.
  function onTyping() {
    const text = typing.value;
    if (text.length < 1) {
      pushKey('Backspace', 0, 0);
    } else {
      for (const c of Array.from(text.slice(1))) {
        if (c === '\n') pushKey('Enter', 0, 0);
        else pushKey('', c.codePointAt(0), 0);
      }
    }
    resetTyping();
  }
  typing.addEventListener('input', onTyping);

  // ---- Tones: a square wave at a moderate level, once the browser allows sound ----

  const kLevel = 3000 / 32768;  // the same peak as the other hosts' speaker
  let audio = null;
  let gain = null;
  let oscillator = null;
  let silentTimer = 0;

  // Opens the audio output at the first key or tap (browsers allow sound
  // only after one); before it the game is silent, its timing unchanged.
  function startAudio() {
    if (audio || typeof AudioContext === 'undefined') return;
    try {
      audio = new AudioContext();
      gain = audio.createGain();
      gain.gain.value = 0;
      gain.connect(audio.destination);
    } catch (e) {
      audio = null;
    }
  }

  function tone(hz) {
    if (testing) sw.test.tones.push(hz);
    if (!audio) return;
    const t = audio.currentTime;
    clearTimeout(silentTimer);
    if (hz > 0) {
      if (audio.state === 'suspended') audio.resume().catch(() => {});
      if (!oscillator) {
        oscillator = audio.createOscillator();
        oscillator.type = 'square';
        oscillator.frequency.setValueAtTime(hz, t);
        oscillator.connect(gain);
        oscillator.start(t);
        if (testing) sw.test.wave = { type: oscillator.type, level: kLevel };
      }
      oscillator.frequency.setValueAtTime(hz, t);
      gain.gain.setValueAtTime(kLevel, t);
      return;
    }
    gain.gain.setValueAtTime(0, t);
    // After a while of silence the output rests, so an idle page costs nothing.
    silentTimer = setTimeout(() => {
      if (oscillator) oscillator.stop();
      oscillator = null;
      audio.suspend().catch(() => {});
    }, 3000);
  }

  // ---- Record files in the browser's storage ----

  const kPrefix = 'shirewise/';
  let storage = null;  // null: the browser refuses storage; records last for the visit
  try {
    storage = window.localStorage;
    storage.getItem(kPrefix + 'setup.dat');
  } catch (e) {
    storage = null;
  }

  // The bytes as base64, turned into characters a block at a time rather
  // than one by one: the practice log is stored again at every card.
  function toBase64(bytes) {
    const kBlock = 0x8000;
    const parts = [];
    for (let i = 0; i < bytes.length; i += kBlock) parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + kBlock)));
    return btoa(parts.join(''));
  }

  function fromBase64(text) {
    const s = atob(text);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  // A record file is a file the program keeps in its directory (the root);
  // a hidden name is a new table being written, not yet in its place.
  function recordName(path) {
    const m = /^\/([^/]+)$/.exec(path || '');
    return m && !m[1].startsWith('.') ? m[1] : null;
  }

  // The names of the record files in the program's directory.
  function recordFiles() {
    if (typeof FS === 'undefined') return [];
    return FS.readdir('/').filter((name) => {
      if (!recordName('/' + name)) return false;
      try {
        return FS.isFile(FS.stat('/' + name).mode);
      } catch (e) {
        return false;
      }
    }).sort();
  }

  // What the storage held for each record file when this page last read or
  // wrote it: a different value means another tab of the game has written it.
  const synced = {};
  // Record files written by the program that the storage has not taken yet.
  const unsaved = new Set();

  let loading = false;  // a stored file is being put in place, not written by the program

  // Puts a stored record file into the program's directory.
  function loadRecord(name, text) {
    synced[name] = text;
    loading = true;
    try {
      FS.writeFile('/' + name, fromBase64(text));
    } catch (e) {
      // A damaged entry reads as a missing file.
    } finally {
      loading = false;
    }
  }

  // Puts every stored record file into the program's directory.
  function loadRecords() {
    if (!storage) return;
    try {
      for (let i = 0; i < storage.length; i++) {
        const key = storage.key(i);
        if (!key || !key.startsWith(kPrefix)) continue;
        const name = key.slice(kPrefix.length);
        if (recordName('/' + name)) loadRecord(name, storage.getItem(key));
      }
    } catch (e) {
      storage = null;
    }
  }

  // Stores a record file byte for byte, as the program closes it, and every
  // file an earlier write could not store; a write the storage refuses (full,
  // refused, a private window) is said in a line above the screen.
  function saveRecord(name) {
    unsaved.add(name);
    if (storage) {
      for (const file of Array.from(unsaved)) {
        try {
          const text = toBase64(FS.readFile('/' + file));
          storage.setItem(kPrefix + file, text);
          synced[file] = text;
          unsaved.delete(file);
        } catch (e) {
          // Full or refused: the file stays in memory and is tried again.
        }
      }
    }
    showStorageTrouble();
  }

  function showStorageTrouble() {
    const trouble = unsaved.size > 0;
    if (trouble === !storageLine.hidden) return;
    storageLine.textContent = trouble
      ? 'The records could not be kept: this browser\'s storage is full or turned off. They last until the page is ' +
        'closed; to keep them, open "For parents" below and press "Save records".'
      : '';
    storageLine.hidden = !trouble;
    fit();
  }

  // Every record file is read again from the storage when the program opens
  // it, if another tab has written it since (so two games finishing in two
  // tabs both keep their places, as the program re-reads a table before it
  // writes it); every file closed after being opened for writing is stored.
  function watchFiles() {
    const open = FS.open;
    FS.open = function (path, flags, mode, fdStart, fdEnd) {
      const name = typeof path === 'string' ? recordName(path.startsWith('/') ? path : '/' + path) : null;
      if (name && storage && !unsaved.has(name)) {
        try {
          const text = storage.getItem(kPrefix + name);
          if (text !== null && text !== synced[name]) loadRecord(name, text);
        } catch (e) {
          // Refused now: go on with the copy in memory.
        }
      }
      return open(path, flags, mode, fdStart, fdEnd);
    };
    const close = FS.close;
    FS.close = function (stream) {
      const name = recordName(stream.path);
      const writable = (stream.flags & 3) !== 0;
      close(stream);
      if (name && writable && !loading) saveRecord(name);
    };
    // A table is written whole to a new file and renamed into its place.
    const rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      rename(oldPath, newPath);
      const name = typeof newPath === 'string' ? recordName(newPath.startsWith('/') ? newPath : '/' + newPath) : null;
      if (name && !loading) saveRecord(name);
    };
  }

  // ---- For parents: the report, the log and the records as files ----

  const note = $('parents-note');
  const say = (text) => { note.textContent = text; };

  // Offers bytes as a file to save.
  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type: type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The practice log as the program keeps it, or null when there is none.
  function practiceLog() {
    try {
      return FS.readFile('/practice.csv');
    } catch (e) {
      return null;
    }
  }

  // The report's program (web/build.sh packs it beside the game's): a
  // promise of it, made at the first need, so that opening the game
  // compiles only the game. Opening the parents' corner starts making it.
  let reportProgram = null;
  function makeReportProgram() {
    if (!reportProgram) {
      reportProgram = new Promise((resolve, reject) => {
        if (typeof swReportWasmGzip !== 'string' || typeof swMakeReport !== 'function') {
          reject(new Error('this page has no report'));
          return;
        }
        swMakeReport({
          instantiateWasm(imports, receive) {
            Module.instantiatePacked(swReportWasmGzip, imports).then((r) => receive(r.instance, r.module), reject);
            return {};
          },
        }).then(resolve, reject);
      });
      reportProgram.catch(() => { reportProgram = null; });
    }
    return reportProgram;
  }

  // Opens the practice report (the page the program's report writes) as a new page.
  function openReport() {
    const log = practiceLog();
    if (!log) return say('There is no practice log yet: play a game first.');
    makeReportProgram().then((r) => {
      const at = r._malloc(log.length + 1);
      r.HEAPU8.set(log, at);
      const size = r._sw_practice_report(at, log.length);
      r._free(at);
      if (size < 0) return say('The report could not be made.');
      const page = r.HEAPU8.slice(r._sw_practice_report_bytes(), r._sw_practice_report_bytes() + size);
      const url = URL.createObjectURL(new Blob([page], { type: 'text/html;charset=utf-8' }));
      if (testing) sw.test.reportUrl = url;
      const opened = window.open(url, '_blank');
      if (!opened) download(page, 'report.html', 'text/html');
      say('The report opened in a new page.');
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    }, (e) => say('The report could not be made in this browser (' + e.message + ').'));
  }

  function saveLog() {
    const log = practiceLog();
    if (!log) return say('There is no practice log yet: play a game first.');
    download(log, 'practice.csv', 'text/csv');
    say('The practice log is saved as practice.csv.');
  }

  const kRecordsMark = 'shirewise-records';

  // Every record file in one file of text: each file's bytes in base64.
  function saveRecords() {
    const files = {};
    for (const name of recordFiles()) files[name] = toBase64(FS.readFile('/' + name));
    if (Object.keys(files).length === 0) return say('There are no records yet.');
    const text = JSON.stringify({ 'shirewise-records': 1, files: files }, null, 1) + '\n';
    download(new TextEncoder().encode(text), 'shirewise-records.json', 'application/json');
    say('The records are saved as shirewise-records.json.');
  }

  // The files of a saved records file, or null when it is not one.
  function readRecordsFile(text) {
    let data;
    try {
      data = JSON.parse(text);
    } catch (e) {
      return null;
    }
    if (!data || data[kRecordsMark] !== 1 || !data.files || typeof data.files !== 'object') return null;
    const files = {};
    for (const name of Object.keys(data.files)) {
      const b64 = data.files[name];
      if (!recordName('/' + name) || typeof b64 !== 'string') return null;
      try {
        files[name] = fromBase64(b64);
      } catch (e) {
        return null;
      }
    }
    return files;
  }

  // Removes every record file from the program's directory and the storage.
  function removeRecords() {
    for (const name of recordFiles()) {
      try {
        FS.unlink('/' + name);
      } catch (e) { /* gone already */ }
    }
    if (storage) {
      try {
        const stored = [];
        for (let i = 0; i < storage.length; i++) if (storage.key(i).startsWith(kPrefix)) stored.push(storage.key(i));
        for (const key of stored) storage.removeItem(key);
      } catch (e) { /* refused: nothing kept there */ }
    }
    for (const name of Object.keys(synced)) delete synced[name];
    unsaved.clear();
  }

  // Puts the records of a saved file in place of those kept here.
  function loadRecordsFile(text) {
    const files = readRecordsFile(text);
    if (!files) return say('That file is not a SHIRE WISE records file; nothing was changed.');
    if (recordFiles().length > 0 && !window.confirm('Replace the records kept in this browser with those of the file?')) {
      return say('Nothing was changed.');
    }
    removeRecords();
    for (const name of Object.keys(files)) {
      loading = true;
      try {
        FS.writeFile('/' + name, files[name]);
      } finally {
        loading = false;
      }
      saveRecord(name);
    }
    say('The records of the file are in place (' + Object.keys(files).length + ' files). The game reads them as it goes.');
  }

  function clearRecords() {
    if (!window.confirm('Clear every record of SHIRE WISE in this browser: the practice log and the honor rolls?')) {
      return say('Nothing was cleared.');
    }
    removeRecords();
    showStorageTrouble();
    say('The records are cleared.');
  }

  $('report').addEventListener('click', openReport);
  $('parents').addEventListener('toggle', () => { if ($('parents').open) makeReportProgram().catch(() => {}); });
  $('save-log').addEventListener('click', saveLog);
  $('save-records').addEventListener('click', saveRecords);
  $('load-records').addEventListener('click', () => $('records-file').click());
  $('records-file').addEventListener('change', (e) => {
    const file = e.target.files && e.target.files[0];
    e.target.value = '';
    if (file) file.text().then(loadRecordsFile, () => say('That file could not be read.'));
  });
  $('clear-records').addEventListener('click', clearRecords);

  // ---- The screen's text for screen readers ----

  const kCp437 = Array.from(" \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\u2302\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb\u00e8\u00ef\u00ee\u00ec\u00c4\u00c5\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5\u20a7\u0192\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa\u00ba\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510\u2514\u2534\u252c\u251c\u2500\u253c\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518\u250c\u2588\u2584\u258c\u2590\u2580\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5\u2229\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0");
  const reader = $('reader');
  let layout = null;       // where the screen model lies (sw_js_model)
  let readRows = [];       // the rows as the reader last offered them
  let readTimer = 0;
  let readVersion = -1;

  // The text of a row of the model, drawing characters and shades left out.
  function rowText(row) {
    const base = layout.ptr + layout.cells + row * 160;
    let s = '';
    for (let col = 0; col < 80; col++) {
      const ch = HEAPU8[base + col * 2];
      s += ch >= 0xb0 && ch <= 0xdf ? ' ' : kCp437[ch];
    }
    return s.replace(/\s+/g, ' ').trim();
  }

  // Offers the rows that changed since the last offer, once the screen has
  // stood still for a moment (animations are not read out frame by frame).
  function offerChangedRows() {
    readTimer = 0;
    if (!layout) return;
    const rows = [];
    for (let row = 0; row < 25; row++) rows.push(rowText(row));
    const changed = rows.filter((text, row) => text !== '' && text !== readRows[row]);
    readRows = rows;
    if (changed.length > 0) reader.textContent = changed.join('\n');
  }

  function screenChanged(version) {
    if (version === readVersion) return;
    readVersion = version;
    clearTimeout(readTimer);
    readTimer = setTimeout(offerChangedRows, 400);
  }

  // ---- The blink and cursor phases ----

  // The page shows the phases of blinking text and of the cursor itself, so
  // that the program sleeps through them: with each new screen the program
  // hands over its looks (the blinking rows with the text hidden and shown,
  // drawn without the cursor; the cursor's cell in its four looks), and at
  // each change of phase, timed by the program's own clock (sw_phases_at), the
  // page puts the look of the phase into the picture.
  const lessMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
  let steady = lessMotion && lessMotion.matches ? 1 : 0;  // (kept: asking the query at each blink costs a style check)
  const steadyText = () => steady;
  let looks = { rows: [null, null], rowsAt: 0, cursor: null, cursorAt: null };  // handed over for the next screen
  let phases = null;  // the screen's: its looks and the phases shown
  let phaseTimer = 0;

  function phaseRows(ptr, y0, y1, textOn) {
    const bytes = new Uint8ClampedArray(HEAPU8.slice(ptr + y0 * 2880, ptr + y1 * 2880).buffer);
    looks.rows[textOn ? 1 : 0] = new ImageData(bytes, 720, y1 - y0);
    looks.rowsAt = y0;
  }

  function phaseCursor(ptr, x, y) {
    looks.cursor = [0, 1, 2, 3].map((k) => new ImageData(new Uint8ClampedArray(HEAPU8.slice(ptr + k * 576, ptr + (k + 1) * 576).buffer), 9, 16));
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

  function lookCanvas(look) {
    const c = document.createElement('canvas');
    c.width = look.width;
    c.height = look.height;
    c.getContext('2d', { alpha: false }).putImageData(look, 0, 0);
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
      // (The cursor's look goes in after the rows, which are drawn without it.)
      if (textChanged) sourceContext.putImageData(p.rows[textOn ? 1 : 0], 0, p.rowsAt);
      if (cursorChanged) sourceContext.putImageData(p.cursor[(textOn ? 1 : 0) | (cursorOn ? 2 : 0)], p.cursorAt[0], p.cursorAt[1]);
      if (textChanged) showPhaseRows(p.rowsAt, p.rowsAt + p.rows[0].height, p.rowLooks[textOn ? 1 : 0]);
      if (cursorChanged) {
        cursorCell = p.cursorAt;
        placeCursor(p.cursorLooks[(textOn ? 1 : 0) | (cursorOn ? 2 : 0)]);
      }
      p.textOn = textOn;
      p.cursorOn = cursorOn;
      if (testing) {
        noteFrame(p.version, textOn, cursorOn);
        if (sw.test.phaseLog.length < 1000) sw.test.phaseLog.push({ at: now, textOn: textOn, cursorOn: cursorOn });
      }
    }
    // Blinking text shown steadily needs no more changes.
    if (p.cursor || (p.rows && steadyText() === 0)) phaseTimer = setTimeout(showPhases, Module._sw_next_phase_change_ms(now, p.cursor ? 1 : 0));
  }
  // Asking for less motion, or no longer, takes effect at once.
  if (lessMotion && lessMotion.addEventListener) {
    lessMotion.addEventListener('change', () => {
      steady = lessMotion.matches ? 1 : 0;
      clearTimeout(phaseTimer);
      showPhases();
    });
  }

  function noteFrame(version, textOn, cursorOn) {
    const t = sw.test;
    t.frame = { version: version, textOn: !!textOn, cursorOn: !!cursorOn, count: t.frame.count + 1 };
    if (t.frameLog.length < 50) t.frameLog.push({ version: version, at: performance.now() });
  }

  // ---- The end of the game, and playing again ----

  let ended = false;
  let endedWithError = false;
  function showEnded(code, error) {
    ended = true;
    endedWithError = !!error;
    tone(0);
    typing.blur();
    $('status-text').textContent = error
      ? 'The game stopped (' + error + ').'
      : 'The game has ended.';
    $('again').textContent = error ? 'Tap here or press Enter to start it again' : 'Tap here or press Enter to play again';
    $('again').hidden = false;
    statusBox.hidden = false;
    if (testing) sw.test.ended = { code: code, error: error };
  }

  // Starts the game again in this page, with the records it holds (a
  // program that stopped on an error starts afresh with the page).
  function playAgain() {
    if (!ended) return;
    if (endedWithError || typeof Module._main !== 'function') {
      location.reload();
      return;
    }
    ended = false;
    statusBox.hidden = true;
    keys.length = 0;
    if (testing) sw.test.ended = null;
    setTimeout(() => Module._main(0, 0), 0);
  }
  $('again').addEventListener('click', playAgain);

  // ---- What host/browser.cpp calls ----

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
      return testing && params.has('wall') ? Number(params.get('wall')) : Math.floor(Date.now() / 1000);
    },
    tone: tone,
    model(ptr, cells, col, row, shape, version) {
      layout = { ptr: ptr, cells: cells, col: col, row: row, shape: shape, version: version };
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

  // What the page's tests read (only with ?test in the address).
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
        const l = layout;
        if (!l) return null;
        const base = l.ptr;
        return {
          cells: Array.from(HEAPU8.subarray(base + l.cells, base + l.cells + 4000)),
          cursorCol: HEAP32[(base + l.col) >> 2],
          cursorRow: HEAP32[(base + l.row) >> 2],
          cursorShape: HEAPU8[base + l.shape],
          version: HEAPU32[(base + l.version) >> 2] + HEAPU32[(base + l.version + 4) >> 2] * 4294967296,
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
  Module.sw = sw;

  Module.preRun = (Module.preRun || []).concat([() => {
    // (A program that keeps no files has no file system.)
    if (typeof FS === 'undefined') return;
    loadRecords();
    watchFiles();
  }]);
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('pointerdown', (e) => {
    startAudio();
    noticeTouch(e);
  }, true);
  window.addEventListener('touchstart', () => noticeTouch({ pointerType: 'touch' }), { capture: true, passive: true });
  // No page scroll, bounce or pinch while playing: the page has nothing to scroll.
  document.addEventListener('touchmove', (e) => { if (!e.target.closest || !e.target.closest('#parents')) e.preventDefault(); },
                            { passive: false });
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  canvas.addEventListener('dblclick', toggleFullScreen);
  statusBox.addEventListener('pointerdown', (e) => {
    if (e.target === statusBox || e.target.id === 'status-text') playAgain();
  });
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) touchKeys = true;
  // Served from the game's folder for a web server (web/build.sh --site),
  // the page keeps itself for playing offline; the single file does not.
  if (document.querySelector('link[rel="manifest"]') && /^https?:$/.test(location.protocol) && navigator.serviceWorker) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
  // The first layout waits for the page's first frame, so that the browser
  // lays the page out while the program compiles rather than before.
  requestAnimationFrame(fit);
})();
