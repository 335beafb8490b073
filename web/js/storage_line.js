// ---- The page's records in the browser's storage, and the line that says when they cannot be ----

const storageLine = $('storage');  // the line above the screen

// Shows the line above the screen while some record is kept only in
// memory (the storage is full or refused), and hides it once all are kept.
function showStorageTrouble(trouble) {
  if (trouble === !storageLine.hidden) return;
  storageLine.textContent = trouble
    ? 'The records could not be kept: this browser\'s storage is full or turned off. ' +
      'They last until the page is closed; to keep them, open "For parents" below and ' +
      'press "Save records".'
    : '';
  storageLine.hidden = !trouble;
  fit();
}

// The program's record files, kept in the storage of the page's origin.
const records = recordStorage(openStorage(window), showStorageTrouble);
