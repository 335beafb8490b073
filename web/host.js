// The page's side of the browser host (host/browser.cpp calls Module.sw):
// the canvas, the keys, the sleeps, the tones and the record files kept in
// the browser's storage for the page's origin.
'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  const params = new URLSearchParams(location.search);
  const testing = params.has('test');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(720, 400);
  const statusLine = document.getElementById('status');

  // ---- The screen: whole-number scaling in device pixels, centred on black ----

  // Sizes the canvas to the largest whole multiple of 720x400 device pixels
  // that fits the window. A window smaller than 720x400 gets the whole screen
  // scaled down smoothly rather than cut off, as the desktop window does.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const fits = Math.min((window.innerWidth * ratio) / 720, (window.innerHeight * ratio) / 400);
    const scale = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.width = (720 * scale) / ratio + 'px';
    canvas.style.height = (400 * scale) / ratio + 'px';
    canvas.style.imageRendering = fits >= 1 ? '' : 'auto';
    sw.scale = scale;
    // The font's credit stands in the black below the screen where there is
    // room for it, never over the screen.
    const credit = document.getElementById('credit');
    if (credit) credit.hidden = (window.innerHeight - (400 * scale) / ratio) / 2 < 20;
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

  let wake = null;  // resolves the sleep in progress
  let timer = 0;
  const channel = new MessageChannel();
  let channelStep = null;
  channel.port1.onmessage = () => { if (channelStep) channelStep(); };

  // Resolves after ms (ms < 0: only a key ends it) or at the next key. A
  // pause (exact) ends on time: browsers hold timers nested deeper than five
  // back to 4 ms and fire them a few milliseconds late while they paint, so
  // its last kTailMs pass in message-loop steps, which still let key events
  // in. A wait for the next blink phase needs no such care.
  const kTailMs = 4;
  function sleep(ms, exact) {
    if (keys.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      const due = performance.now() + ms;
      const done = () => {
        clearTimeout(timer);
        channelStep = null;
        wake = null;
        resolve();
      };
      wake = done;
      if (ms < 0) return;
      const step = () => {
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
          channelStep = step;
          channel.port2.postMessage(0);
        }
      };
      step();
    });
  }

  // ---- Keys ----

  const keys = [];  // keydowns not yet taken by the program

  // The keys the browser keeps: reload (F5), its full screen (F11) and the
  // shortcuts with Ctrl or the command key.
  function browsersKey(e) {
    return e.code === 'F5' || e.code === 'F11' || e.metaKey || (e.ctrlKey && !/^Key[A-Z]$/.test(e.code));
  }

  function onKeyDown(e) {
    startAudio();
    if (browsersKey(e)) return;
    e.preventDefault();
    if (ended) return;
    const chars = Array.from(e.key);
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
                 (e.getModifierState && e.getModifierState('NumLock') ? 8 : 0);
    keys.push({ code: e.code, ch: chars.length === 1 ? chars[0].codePointAt(0) : 0, mods: mods });
    if (wake) wake();
  }

  // Hands the oldest keydown to the program (see sw_js_take_key).
  function takeKey(codePtr, codeSize, chPtr, modsPtr) {
    const key = keys.shift();
    if (!key) return 0;
    stringToUTF8(key.code, codePtr, codeSize);
    HEAP32[chPtr >> 2] = key.ch;
    HEAP32[modsPtr >> 2] = key.mods;
    return 1;
  }

  // ---- Tones: a square wave at a moderate level, once the browser allows sound ----

  const kLevel = 3000 / 32768;  // the same peak as the other hosts' speaker
  let audio = null;
  let gain = null;
  let oscillator = null;
  let silentTimer = 0;

  // Opens the audio output at the first key or click (browsers allow sound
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

  function toBase64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i++) s += String.fromCharCode(bytes[i]);
    return btoa(s);
  }

  function fromBase64(text) {
    const s = atob(text);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  // A record file is a file the program keeps in its directory (the root).
  function recordName(path) {
    const m = /^\/([^/]+)$/.exec(path || '');
    return m ? m[1] : null;
  }

  // What the storage held for each record file when this page last read or
  // wrote it: a different value means another tab of the game has written it.
  const synced = {};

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
        if (/^[^/]+$/.test(name)) loadRecord(name, storage.getItem(key));
      }
    } catch (e) {
      storage = null;
    }
  }

  // Stores a record file byte for byte, as the program closes it.
  function saveRecord(name) {
    if (!storage) return;
    try {
      const text = toBase64(FS.readFile('/' + name));
      storage.setItem(kPrefix + name, text);
      synced[name] = text;
    } catch (e) {
      // Storage full or refused: the file lasts for this visit.
    }
  }

  // Every record file is read again from the storage when the program opens
  // it, if another tab has written it since (so two games finishing in two
  // tabs both keep their places, as the program re-reads a table before it
  // writes it); every file closed after being opened for writing is stored.
  function watchFiles() {
    const open = FS.open;
    FS.open = function (path, flags, mode, fdStart, fdEnd) {
      const name = typeof path === 'string' ? recordName(path.startsWith('/') ? path : '/' + path) : null;
      if (name && storage) {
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
  }

  // ---- The end of the game ----

  let ended = false;
  function showEnded(code, error) {
    ended = true;
    tone(0);
    statusLine.textContent = error
      ? 'The game stopped (' + error + '). Reload this page (F5) to start it again.'
      : 'The game has ended. Reload this page (F5) to play again.';
    statusLine.hidden = false;
    if (testing) sw.test.ended = { code: code, error: error };
  }

  // ---- What host/browser.cpp calls ----

  const sw = {
    scale: 1,
    blit(ptr, y0, y1, version, textOn, cursorOn) {
      image.data.set(HEAPU8.subarray(ptr + y0 * 720 * 4, ptr + y1 * 720 * 4), y0 * 720 * 4);
      context.putImageData(image, 0, 0, 0, y0, 720, y1 - y0);
      if (testing) {
        const t = sw.test;
        t.frame = { version: version, textOn: !!textOn, cursorOn: !!cursorOn, count: t.frame.count + 1 };
        if (t.frameLog.length < 50) t.frameLog.push({ version: version, at: performance.now() });
      }
    },
    sleep: sleep,
    takeKey: takeKey,
    wallSeconds() {
      return testing && params.has('wall') ? Number(params.get('wall')) : Math.floor(Date.now() / 1000);
    },
    tone: tone,
    model(ptr, cells, col, row, shape, version) {
      if (testing) sw.test.layout = { ptr: ptr, cells: cells, col: col, row: row, shape: shape, version: version };
    },
    ended: showEnded,
    // The key word the program made of the key it took in its wait-th wait
    // (kept for the tests).
    keyWord(word, wait) {
      if (testing && word !== 0) sw.test.typed.push({ wait: wait, word: word });
    },
  };

  // What the page's tests read (only with ?test in the address).
  if (testing) {
    sw.test = {
      frame: { version: -1, textOn: true, cursorOn: true, count: 0 },
      // The first frames' versions and times (ms since the page was opened).
      frameLog: [],
      // Every sleep that ran to its time: what it asked for and how late it ended (ms).
      sleeps: [],
      ended: null,
      // The screen model now: 4000 bytes of (character, attribute), the cursor and the version.
      model() {
        const l = sw.test.layout;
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
      // Every tone the program asked for (Hz, 0 = silence), and the wave it sounded with.
      tones: [],
      wave: null,
      // Every key the program took, with the number of the wait it took it in.
      typed: [],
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
  window.addEventListener('pointerdown', startAudio);
  window.addEventListener('resize', fit);
  canvas.addEventListener('dblclick', toggleFullScreen);
  fit();
})();
