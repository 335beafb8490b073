// SPDX-License-Identifier: GPL-3.0-or-later
// ---- The page's own keys, for touch ----

const keysPanel = $('keys');

// What each of the page's keys types, as the keyboard's key would.
const kPadKeys = {
  Backspace: ['Backspace', 0],
  Enter: ['Enter', 0],
  Up: ['ArrowUp', 0],
  Down: ['ArrowDown', 0],
  Escape: ['Escape', 0],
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

// Hands what a key of the page types to the program (Letters opens the
// device's keyboard; Enter after the end of the game plays again). A key's
// data-key says what it is; its name for assistive tools is what it shows.
function pressPadKey(button) {
  startAudio();
  const label = button.dataset.key;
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

// A touch anywhere (or a tap) also lets the page sound.
window.addEventListener('pointerdown', (e) => {
  startAudio();
  noticeTouch(e);
}, true);
window.addEventListener('touchstart', () => noticeTouch({ pointerType: 'touch' }),
                        { capture: true, passive: true });
// No page scroll, bounce or pinch while playing: the page has nothing to scroll.
document.addEventListener('touchmove', (e) => {
  if (!e.target.closest || !e.target.closest('#parents')) e.preventDefault();
}, { passive: false });
