// ---- Record files in the browser's storage ----

// The program's record files (the files of its directory: the speaker
// switch, the honor rolls, the practice log) are kept in the browser's
// storage for the page's origin, each under kPrefix and its name as the
// base64 of its bytes. This file uses only emscripten's FS and the storage
// it is handed (storage_line.js hands it the page's), so that
// tests/web/storage_test.mjs runs it in Node.

const kPrefix = 'shirewise/';

// The storage of win (a window) for the page's origin, or null where the
// browser refuses it: the records then last for the visit.
function openStorage(win) {
  try {
    const storage = win.localStorage;
    storage.getItem(kPrefix + 'setup.dat');
    return storage;
  } catch (e) {
    return null;
  }
}

// The bytes as base64, turned into characters a block at a time rather
// than one by one: the practice log is stored again at every card.
function toBase64(bytes) {
  const kBlock = 0x8000;
  const parts = [];
  for (let i = 0; i < bytes.length; i += kBlock) {
    parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + kBlock)));
  }
  return btoa(parts.join(''));
}

// The bytes of base64 text (throws on text that is not base64).
function fromBase64(text) {
  const s = atob(text);
  const bytes = new Uint8Array(s.length);
  for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
  return bytes;
}

// The name of the record file at path, or null: a record file is a file the
// program keeps in its directory (the root); a hidden name is a new table
// being written, not yet in its place.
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

// The keeping of the program's record files in storage (a Web Storage, or
// null where the browser refuses it): onTrouble(trouble) is told after
// every attempt to store whether some file is kept only in memory.
function recordStorage(storage, onTrouble) {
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
  // refused, a private window) is told to onTrouble.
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
    onTrouble(unsaved.size > 0);
  }

  // Every record file is read again from the storage when the program opens
  // it, if another tab has written it since (so two games finishing in two
  // tabs both keep their places, as the program re-reads a table before it
  // writes it); every file closed after being opened for writing is stored.
  function watchFiles() {
    const open = FS.open;
    FS.open = function (path, flags, mode, fdStart, fdEnd) {
      const name = typeof path === 'string'
        ? recordName(path.startsWith('/') ? path : '/' + path)
        : null;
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
      const name = typeof newPath === 'string'
        ? recordName(newPath.startsWith('/') ? newPath : '/' + newPath)
        : null;
      if (name && !loading) saveRecord(name);
    };
  }

  // Puts files (name -> bytes) into the program's directory and stores them.
  function putRecords(files) {
    for (const name of Object.keys(files)) {
      loading = true;
      try {
        FS.writeFile('/' + name, files[name]);
      } finally {
        loading = false;
      }
      saveRecord(name);
    }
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
        for (let i = 0; i < storage.length; i++) {
          if (storage.key(i).startsWith(kPrefix)) stored.push(storage.key(i));
        }
        for (const key of stored) storage.removeItem(key);
      } catch (e) { /* refused: nothing kept there */ }
    }
    for (const name of Object.keys(synced)) delete synced[name];
    unsaved.clear();
    onTrouble(false);
  }

  return {
    loadRecords: loadRecords,
    watchFiles: watchFiles,
    putRecords: putRecords,
    removeRecords: removeRecords,
  };
}
