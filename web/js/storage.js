// SPDX-License-Identifier: GPL-3.0-or-later
// ---- Record files in the browser's storage ----

// The program's record files (the files of its directory: the speaker
// switch, the honor rolls, the practice log) are kept in the browser's
// storage for the page's origin, each under kPrefix and its name as the
// base64 of its bytes. This file uses only emscripten's FS and the storage
// it is handed (storage_line.js hands it the page's), so that
// tests/web/storage_test.mjs runs it in Node.

const kPrefix = 'shirewise/';
// The storage's entry of the child's name a parent gave (beside the record
// files, under kPrefix: clearing or replacing the records forgets it).
const kChildNameEntry = kPrefix + '.child-name';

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

// The bytes as text, one character a byte, turned into characters a block
// at a time rather than one by one: the practice log is stored again at
// every card.
function bytesText(bytes) {
  const kBlock = 0x8000;
  const parts = [];
  for (let i = 0; i < bytes.length; i += kBlock) {
    parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + kBlock)));
  }
  return parts.join('');
}

// The bytes as base64.
function toBase64(bytes) {
  return btoa(bytesText(bytes));
}

// The bytes of base64 text (throws on text that is not base64).
function fromBase64(text) {
  const s = atob(text);
  const bytes = new Uint8Array(s.length);
  for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
  return bytes;
}

// The record files the program keeps in its directory (records/): the
// speaker switch, the hall-of-fame tables of each operation and range, the
// practice log. Only these are kept, saved and loaded; a new record file of
// the program's must be named here.
const kRecordNames = [
  'setup.dat',
  'hallfame.a09', 'hallfame.a19', 'hallfame.a99', 'hallfame.s09', 'hallfame.s19', 'hallfame.s99',
  'hallfame.m09', 'hallfame.m19', 'hallfame.m99', 'hallfame.d09', 'hallfame.d19', 'hallfame.d99',
  'practice.csv',
];

// Whether e is a storage's refusal of a write for want of room.
function isFull(e) {
  return !!e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED');
}

// The name of the record file at path, or null: a record file is one of the
// program's, in its directory (the root). (A new table being written under a
// name of its own, before it is renamed into place, is none.)
function recordName(path) {
  const m = /^\/([^/]+)$/.exec(path || '');
  return m && kRecordNames.includes(m[1]) ? m[1] : null;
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
// null where the browser refuses it): onTrouble(trouble, names) is told
// after every attempt to store whether some file is kept only in memory,
// and which (in the order of kRecordNames).
function recordStorage(storage, onTrouble) {
  // What the storage held for each record file when this page last read or
  // wrote it: a different value means another tab of the game has written it.
  const synced = {};
  // Record files written by the program that the storage has not taken yet.
  const unsaved = new Set();
  let loading = false;  // a file is being put in place, not written by the program
  let nameInMemory = '';  // the child's name where the storage does not keep it

  // The names of the record files kept only in memory.
  function unsavedRecords() {
    return kRecordNames.filter((name) => unsaved.has(name));
  }

  // Tells onTrouble whether some record file is kept only in memory.
  function tell() {
    onTrouble(unsaved.size > 0, unsavedRecords());
  }

  // Puts bytes into the program's directory as the record file name.
  function placeFile(name, bytes) {
    const was = loading;
    loading = true;
    try {
      FS.writeFile('/' + name, bytes);
    } finally {
      loading = was;
    }
  }

  // Puts a stored record file into the program's directory.
  function loadRecord(name, text) {
    synced[name] = text;
    try {
      placeFile(name, fromBase64(text));
    } catch (e) {
      // A damaged entry reads as a missing file.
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
    tell();
  }

  // The record file name of a path the program hands the file system (its
  // directory is the root), or null.
  function pathRecord(path) {
    return typeof path === 'string' ? recordName(path.startsWith('/') ? path : '/' + path) : null;
  }

  // Every record file is read again from the storage when the program opens
  // it, if another tab has written it since (so two games finishing in two
  // tabs both keep their places, as the program re-reads a table before it
  // writes it); every file closed after being opened for writing is stored,
  // and so is a file renamed into a record file's place (a table written
  // whole under a name of its own first).
  function watchFiles() {
    const open = FS.open;
    FS.open = function (path, flags, mode, fdStart, fdEnd) {
      const name = pathRecord(path);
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
    const rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      rename(oldPath, newPath);
      const name = pathRecord(newPath);
      if (name && !loading) saveRecord(name);
    };
  }

  // The storage's entries of the record files named (every entry under
  // kPrefix when names is null): key -> text, null for no entry.
  function storedEntries(names) {
    const entries = {};
    if (names) {
      for (const name of names) entries[kPrefix + name] = storage.getItem(kPrefix + name);
      return entries;
    }
    for (let i = 0; i < storage.length; i++) {
      const key = storage.key(i);
      if (key && key.startsWith(kPrefix)) entries[key] = storage.getItem(key);
    }
    return entries;
  }

  // Puts the storage's entries back as they were (before: key -> text, or
  // null for none), the keys written since (written) taken out first to
  // make room. Returns the record files whose entry could not be put back.
  function restoreEntries(before, written) {
    for (const key of written) {
      try {
        storage.removeItem(key);
      } catch (e) { /* put back below, or gone */ }
    }
    const failed = [];
    for (const key of Object.keys(before)) {
      try {
        if (before[key] === null) storage.removeItem(key);
        else if (storage.getItem(key) !== before[key]) storage.setItem(key, before[key]);
      } catch (e) {
        const name = key.slice(kPrefix.length);
        if (recordName('/' + name)) failed.push(name);
      }
    }
    return failed;
  }

  // Stores texts (name -> base64) whole or not at all: in place of every
  // stored record when everything is true, else of those of their names.
  // The new entries go over the old ones first; only when the storage is
  // full are the old ones taken out to make room for the rest (so a
  // storage that refuses writes for another reason loses nothing). Returns
  // null when the storage took them all; else, once every entry is put
  // back as it was, the record files whose old entry the storage refused
  // to take back (none, as a rule: the room was theirs).
  function storeWhole(texts, everything) {
    let before = {};
    const names = Object.keys(texts);
    const keys = names.map((name) => kPrefix + name);
    let next = 0;  // the entry being written (those before it are written)
    try {
      before = storedEntries(everything ? null : names);
      const stale = Object.keys(before).filter((key) => !keys.includes(key));
      try {
        for (; next < names.length; next++) storage.setItem(keys[next], texts[names[next]]);
      } catch (e) {
        if (!everything || !isFull(e)) throw e;
        for (const key of stale) storage.removeItem(key);
        for (; next < names.length; next++) storage.setItem(keys[next], texts[names[next]]);
      }
      if (everything) for (const key of stale) storage.removeItem(key);
      return null;
    } catch (e) {
      // (A write refused left its entry as it was.)
      return restoreEntries(before, keys.slice(0, next));
    }
  }

  // Puts files (name -> bytes, record files only) in place whole or not at
  // all: every record file replaced by them when everything is true (the
  // others removed), else only the files of their names. The new set is
  // staged first (its stored form made), then stored, and only once the
  // storage has taken all of it put into the program's directory; when the
  // storage refuses any of it, every stored record is put back byte for
  // byte and the directory is left as it was. Returns { placed, unsaved }:
  // whether the files are in place, and the record files now kept only in
  // memory (the new ones where the browser keeps no storage; an old one
  // the storage did not take back, as a rule none).
  function placeWhole(files, everything) {
    const names = Object.keys(files).filter((name) => recordName('/' + name));
    const texts = {};
    for (const name of names) texts[name] = toBase64(files[name]);
    if (storage) {
      const notRestored = storeWhole(texts, everything);
      if (notRestored) {
        for (const name of notRestored) unsaved.add(name);
        tell();
        return { placed: false, unsaved: unsavedRecords() };
      }
    }
    if (everything) {
      nameInMemory = '';
      for (const name of recordFiles()) {
        if (names.includes(name)) continue;
        try {
          FS.unlink('/' + name);
        } catch (e) { /* gone already */ }
      }
      for (const name of Object.keys(synced)) delete synced[name];
      unsaved.clear();
    }
    for (const name of names) {
      if (storage) synced[name] = texts[name];
      placeFile(name, files[name]);
      if (storage) unsaved.delete(name);
      else unsaved.add(name);
    }
    tell();
    return { placed: true, unsaved: unsavedRecords() };
  }

  // Puts files (name -> bytes) in place of every record file, whole or not
  // at all (see placeWhole).
  function replaceRecords(files) {
    return placeWhole(files, true);
  }

  // Puts files (name -> bytes) in place of the record files of their names,
  // whole or not at all (see placeWhole); the others stay as they are.
  function putRecords(files) {
    return placeWhole(files, false);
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
    nameInMemory = '';
    tell();
  }

  // The child's name a parent gave for the log kept here, or ''.
  function childName() {
    if (storage) {
      try {
        const kept = storage.getItem(kChildNameEntry);
        if (kept !== null) return kept;
      } catch (e) { /* refused now: the one in memory */ }
    }
    return nameInMemory;
  }

  // Keeps the child's name a parent gave, in the storage where it takes it.
  function keepChildName(name) {
    nameInMemory = name;
    if (!storage) return;
    try {
      storage.setItem(kChildNameEntry, name);
    } catch (e) { /* full or refused: kept for the visit */ }
  }

  return {
    childName: childName,
    keepChildName: keepChildName,
    loadRecords: loadRecords,
    watchFiles: watchFiles,
    replaceRecords: replaceRecords,
    putRecords: putRecords,
    removeRecords: removeRecords,
    unsavedRecords: unsavedRecords,
  };
}
