// SPDX-License-Identifier: GPL-3.0-or-later
// ---- The end of the game, and playing again ----

const statusBox = $('status');  // the line across the screen at the end of the game
let ended = false;
let endedWithError = false;

// Shows that the program has ended (with code, or stopped on an error).
function showEnded(code, error) {
  ended = true;
  endedWithError = !!error;
  tone(0);
  typing.blur();
  $('status-text').textContent = error
    ? 'The game stopped (' + error + ').'
    : 'The game has ended.';
  $('again').textContent = error
    ? 'Tap here or press Enter to start it again'
    : 'Tap here or press Enter to play again';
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
statusBox.addEventListener('pointerdown', (e) => {
  if (e.target === statusBox || e.target.id === 'status-text') playAgain();
});
