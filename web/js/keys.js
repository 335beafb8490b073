// SPDX-License-Identifier: GPL-3.0-or-later
// ---- Keys: the keyboard's, handed to the program as it asks for them ----

const keys = [];  // keys not yet taken by the program: { code, ch, mods }

// Keys the game has a use for whatever character they type.
const kGameCodes = new RegExp(
  '^(Escape|Enter|NumpadEnter|Backspace|Tab|Arrow(Up|Down|Left|Right)|' +
  'Home|End|PageUp|PageDown|Insert|Delete|F([1-46-9]|10|12)|Numpad.*)$');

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

// Hands a key pressed on the keyboard to the program, unless it is the browser's.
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
  const numLock = e.getModifierState && e.getModifierState('NumLock');
  const mods = (e.shiftKey ? 1 : 0) | (numLock ? 8 : 0);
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

window.addEventListener('keydown', onKeyDown);
