// SPDX-License-Identifier: GPL-3.0-or-later
// ---- The page's records in the browser's storage, and the line that says when they cannot be ----

const storageLine = $('storage');  // the line above the screen

// The names of record files in a parent's words, as one text: "a, b and c".
function recordTitles(names) {
  const titles = names.map(recordTitle);
  if (titles.length < 2) return titles.join('');
  return titles.slice(0, -1).join(', ') + ' and ' + titles[titles.length - 1];
}

// Asks before the page is closed or reloaded (the browser's own question,
// while some record is kept only in memory: the line names them).
function askBeforeLeaving(event) {
  event.preventDefault();
  event.returnValue = storageLine.textContent;
  return storageLine.textContent;
}

// Shows the line above the screen while some record is kept only in memory
// (the storage is full or refused), naming them, and has the browser ask
// before the page is closed or reloaded while it shows; hides it once all
// are kept (a page whose records are all kept never asks).
function showStorageTrouble(trouble, names) {
  const text = trouble
    ? 'The records could not be kept: this browser\'s storage is full or turned off. ' +
      'Not kept: ' + recordTitles(names || []) + '. ' +
      'They last until the page is closed; to keep them, open "For parents" below and ' +
      'press "Save records".'
    : '';
  if (text === storageLine.textContent && trouble === !storageLine.hidden) return;
  if (trouble !== !storageLine.hidden) {
    if (trouble) window.addEventListener('beforeunload', askBeforeLeaving);
    else window.removeEventListener('beforeunload', askBeforeLeaving);
  }
  storageLine.textContent = text;
  storageLine.hidden = !trouble;
  fit();
}

// The program's record files, kept in the storage of the page's origin.
const records = recordStorage(openStorage(window), showStorageTrouble);
