// SPDX-License-Identifier: GPL-3.0-or-later
// ---- The device's own keyboard, for the honor roll's name ----

const typing = $('typing');  // the field the device's keyboard types into

// The field keeps one space, so that the device keyboard's Backspace has
// something to delete even when the name is empty.
function resetTyping() {
  typing.value = ' ';
  typing.setSelectionRange(1, 1);
}

// Opens the device's keyboard on the field.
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
