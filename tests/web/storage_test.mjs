// SPDX-License-Identifier: GPL-3.0-or-later
// The page's record files in the browser's storage (web/js/storage.js) and
// the records file for parents (web/js/records_file.js), run in Node alone:
// the two files with nothing of the page but what it gives them (emscripten's
// FS, built for Node by web/build.sh --tests, and btoa/atob), over a Web
// Storage kept in memory with a browser's quota.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { describe, test } from 'node:test';

import { root, runPageScripts } from './page_scripts.mjs';

const pageDir = process.env.SW_WEB_DIR || path.join(root, 'build', 'web');
const fsModule = path.join(pageDir, 'file_system.cjs');
const skip = !existsSync(fsModule) && 'file_system.cjs is not built (web/build.sh --tests)';

// A Web Storage in memory, as localStorage offers it to a page: it holds at
// most quota characters of keys and values and refuses a write beyond them
// as a browser does; writes lists the key of every write it took.
class MemoryStorage {
  constructor(quota = Infinity) {
    this.items = new Map();
    this.quota = quota;
    this.writes = [];
  }
  get length() { return this.items.size; }
  key(i) { return i < this.items.size ? Array.from(this.items.keys())[i] : null; }
  getItem(key) { return this.items.has(key) ? this.items.get(key) : null; }
  setItem(key, value) {
    let used = 0;
    for (const entry of this.items) if (entry[0] !== key) used += entry[0].length + entry[1].length;
    if (used + key.length + String(value).length > this.quota) {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    }
    this.items.set(key, String(value));
    this.writes.push(key);
  }
  removeItem(key) { this.items.delete(key); }
}

// A fresh file system with the two files loaded over it: their functions
// (recordStorage, openStorage, recordsFileText, readRecordsFile) and FS.
async function loadScripts() {
  const makeFileSystem = createRequire(import.meta.url)(fsModule);
  const FS = (await makeFileSystem()).FS;
  return runPageScripts(['storage.js', 'records_file.js'], { FS: FS });
}

// The page's keeping of records over storage, as the page starts it; trouble
// lists what it told the storage line.
async function openRecords(storage) {
  const page = await loadScripts();
  const trouble = [];
  const records = page.recordStorage(storage, (t) => trouble.push(t));
  records.loadRecords();
  records.watchFiles();
  return { page: page, FS: page.FS, records: records, trouble: trouble };
}

// Writes a file as the program does: opened for writing, written, closed.
function programWrites(FS, name, bytes) {
  const stream = FS.open('/' + name, 'w');
  FS.write(stream, bytes, 0, bytes.length);
  FS.close(stream);
}

// The bytes of a file as the program reads it, or null when there is none.
function programReads(FS, name) {
  try {
    return Buffer.from(FS.readFile('/' + name));
  } catch (e) {
    return null;
  }
}

// The files of the program's directory: name -> bytes.
function directory(FS) {
  const files = {};
  for (const name of FS.readdir('/')) {
    if (FS.isFile(FS.stat('/' + name).mode)) files[name] = Buffer.from(FS.readFile('/' + name));
  }
  return files;
}

const b64 = (bytes) => Buffer.from(bytes).toString('base64');
const everyByte = Buffer.from(Array.from({ length: 256 }, (_, i) => i));
const kLogLine = '2027-01-15T13:30:00+05:30,1,+,0-9,,3,4,7,7,1,0,1.2,0,,\r\n';
const longLog = Buffer.from(kLogLine.repeat(2000));
const kLogHeader = 'started,card,operation,range,lock,first,second,answer,typed,right,bonus,' +
  'seconds,backspaces,carries,mistake\r\n';
const kLog = Buffer.from(kLogHeader + kLogLine, 'latin1');

// A hall-of-fame table as the game writes it: places of [points, right
// answers, problems, name bytes], the rest fresh (0 points, the name "  ").
function fameTable(places = []) {
  const t = Buffer.alloc(270);
  for (let p = 0; p < 10; p++) {
    const place = places[p] || [0, 0, 0, Buffer.from('  ')];
    t.writeInt16LE(place[0], 2 * p);
    t.writeInt16LE(place[1], 20 + 2 * p);
    t.writeInt16LE(place[2], 40 + 2 * p);
    Buffer.from(place[3]).copy(t, 60 + 21 * p);
  }
  return t;
}
const kTable = fameTable([[25, 5, 5, 'ZOE'], [10, 3, 5, 'MAX']]);

describe('record files in the browser\'s storage (web/js/storage.js, in Node)', { skip }, () => {
  test('a file the program writes is stored byte for byte under its name; ' +
       'reads and other folders store nothing', async () => {
    const storage = new MemoryStorage();
    const s = await openRecords(storage);
    // Stored as it is, whatever its size: empty, every byte value, a log
    // longer than the blocks the bytes are turned into text in.
    const files = [
      ['setup.dat', Buffer.alloc(0)],
      ['hallfame.a09', everyByte],
      ['practice.csv', longLog],
    ];
    for (const f of files) {
      programWrites(s.FS, f[0], f[1]);
      assert.equal(storage.getItem('shirewise/' + f[0]), b64(f[1]), f[0]);
    }
    assert.deepEqual(storage.writes,
                     ['shirewise/setup.dat', 'shirewise/hallfame.a09', 'shirewise/practice.csv']);
    // Reading a file stores nothing; nor does a file outside the program's directory.
    assert.ok(programReads(s.FS, 'hallfame.a09').equals(everyByte));
    programWrites(s.FS, 'tmp/scratch', Buffer.from('x'));
    assert.equal(storage.writes.length, 3);
    assert.deepEqual(s.trouble, [false, false, false]);
  });

  test('stored files are put back as they were; ' +
       'other keys, names outside the directory and damaged entries are not', async () => {
    const storage = new MemoryStorage();
    storage.items.set('shirewise/setup.dat', b64([0]));
    storage.items.set('shirewise/hallfame.a09', b64(everyByte));
    storage.items.set('shirewise/practice.csv', b64(longLog));
    storage.items.set('shirewise/hallfame.a99', '%%% not base64 %%%');
    const others = ['shirewise/../escape', 'shirewise/tmp/inside', 'shirewise/.', 'shirewise/',
                    'other/app.dat'];
    for (const key of others) storage.items.set(key, b64('x'));
    const s = await openRecords(storage);
    const files = directory(s.FS);
    assert.deepEqual(Object.keys(files).sort(), ['hallfame.a09', 'practice.csv', 'setup.dat']);
    assert.deepEqual([...files['setup.dat']], [0]);
    assert.ok(files['hallfame.a09'].equals(everyByte));
    assert.ok(files['practice.csv'].equals(longLog));
    assert.equal(programReads(s.FS, 'tmp/inside'), null);
    // Putting them in place writes nothing back, and the damaged entry stays as it was.
    assert.deepEqual(storage.writes, []);
    assert.equal(storage.getItem('shirewise/hallfame.a99'), '%%% not base64 %%%');
    assert.deepEqual(s.trouble, []);
  });

  test('a file another tab has stored since is read again when the program opens it, ' +
       'unless this page\'s is unsaved', async () => {
    const storage = new MemoryStorage(200);
    const s = await openRecords(storage);
    programWrites(s.FS, 'hallfame.a09', Buffer.from([1, 1]));
    // Another tab of the game writes the table: the program reads that one.
    storage.items.set('shirewise/hallfame.a09', b64([2, 2]));
    assert.deepEqual([...programReads(s.FS, 'hallfame.a09')], [2, 2]);
    assert.deepEqual(storage.writes, ['shirewise/hallfame.a09'], 'read in, not written back');
    // This page's practice log does not fit: the other tab's log must not
    // take its place in memory.
    programWrites(s.FS, 'practice.csv', longLog);
    storage.items.set('shirewise/practice.csv', b64('the other tab\'s'));
    assert.ok(programReads(s.FS, 'practice.csv').equals(longLog));
    assert.deepEqual(s.trouble, [false, true]);
  });

  test('a full storage keeps the files in memory and says so; ' +
       'the next write that fits stores them all', async () => {
    const storage = new MemoryStorage(1000);
    const s = await openRecords(storage);
    programWrites(s.FS, 'practice.csv', longLog);
    assert.equal(storage.getItem('shirewise/practice.csv'), null);
    assert.ok(programReads(s.FS, 'practice.csv').equals(longLog), 'kept in memory');
    // A small file still fits, the log still does not: still said.
    programWrites(s.FS, 'setup.dat', Buffer.from([0]));
    assert.equal(storage.getItem('shirewise/setup.dat'), b64([0]));
    assert.deepEqual(s.trouble, [true, true]);
    // Room again: the next write stores the log kept meanwhile with it.
    storage.quota = Infinity;
    programWrites(s.FS, 'hallfame.a09', everyByte);
    assert.equal(storage.getItem('shirewise/practice.csv'), b64(longLog));
    assert.equal(storage.getItem('shirewise/hallfame.a09'), b64(everyByte));
    assert.deepEqual(s.trouble, [true, true, false]);
  });

  test('a storage the browser refuses is none: ' +
       'the records last in memory and every write says so', async () => {
    const page = await loadScripts();
    const refused = () => { throw new DOMException('The user denied storage', 'SecurityError'); };
    const windows = [
      ['storage turned off', { get localStorage() { return refused(); } }],
      ['no storage at all', { localStorage: null }],
      ['a storage that refuses to be read', { localStorage: { getItem: refused } }],
    ];
    for (const w of windows) assert.equal(page.openStorage(w[1]), null, w[0]);
    const storage = new MemoryStorage();
    assert.equal(page.openStorage({ localStorage: storage }), storage, 'a storage that works');

    for (const kind of ['none', 'refuses every write', 'refuses to be listed']) {
      const storage = new MemoryStorage(kind === 'refuses every write' ? 0 : Infinity);
      storage.items.set('other/app.dat', 'theirs');
      if (kind === 'refuses to be listed') storage.key = refused;
      const s = await openRecords(kind === 'none' ? null : storage);
      programWrites(s.FS, 'setup.dat', Buffer.from([0]));
      assert.deepEqual([...programReads(s.FS, 'setup.dat')], [0], kind + ': kept for the visit');
      assert.deepEqual(storage.writes, [], kind + ': nothing stored');
      assert.deepEqual(s.trouble, [true], kind + ': said');
    }
  });

  test('only the game\'s record files are kept; a table written under a name of its own ' +
       'and renamed into place is stored under its own name', async () => {
    const storage = new MemoryStorage();
    for (const name of ['notes.txt', 'hallfame.x09', 'SETUP.DAT', '.hallfame.a09.Xy12ab']) {
      storage.items.set('shirewise/' + name, b64('theirs'));
    }
    const s = await openRecords(storage);
    assert.deepEqual(directory(s.FS), {}, 'stored files of other names are not put back');
    for (const name of ['notes.txt', 'hallfame.x09', 'practice.csv.bak', '.setup.dat.Ab12Cd']) {
      programWrites(s.FS, name, Buffer.from('x'));
    }
    assert.deepEqual(storage.writes, [], 'files of other names are not stored');
    // The way a table is replaced whole: written under a name of its own,
    // then renamed over the old one.
    programWrites(s.FS, 'hallfame.a09', kTable);
    const fresh = fameTable();
    programWrites(s.FS, '.hallfame.a09.Qw34Er', fresh);
    s.FS.rename('/.hallfame.a09.Qw34Er', '/hallfame.a09');
    assert.deepEqual(storage.writes, ['shirewise/hallfame.a09', 'shirewise/hallfame.a09']);
    assert.equal(storage.getItem('shirewise/hallfame.a09'), b64(fresh));
    assert.deepEqual(s.trouble, [false, false]);
  });

  test('records put in place are in the directory and stored once each; ' +
       'removing them leaves other keys', async () => {
    const storage = new MemoryStorage();
    storage.items.set('other/app.dat', 'theirs');
    const s = await openRecords(storage);
    const put = s.records.putRecords({ 'setup.dat': new Uint8Array([1]), 'hallfame.a09': kTable });
    assert.deepEqual({ ...put, unsaved: [...put.unsaved] }, { placed: true, unsaved: [] });
    assert.deepEqual(storage.writes, ['shirewise/setup.dat', 'shirewise/hallfame.a09']);
    assert.ok(directory(s.FS)['hallfame.a09'].equals(kTable));
    assert.equal(storage.getItem('shirewise/setup.dat'), b64([1]));

    // A file the full storage refused is forgotten with the rest, and the line goes.
    storage.quota = 1000;
    programWrites(s.FS, 'practice.csv', longLog);
    s.records.removeRecords();
    assert.deepEqual(directory(s.FS), {});
    assert.deepEqual(Array.from(storage.items.keys()), ['other/app.dat']);
    // (Put in place together, the two files were told once.)
    assert.deepEqual(s.trouble, [false, true, false]);
    assert.ok(s.FS.isDir(s.FS.stat('/tmp').mode), 'the folders of the file system stay');
  });

  // A storage of quota characters holding the old records (and, when
  // unsavedLog, a practice log the full storage could not take, kept in
  // memory), with the page's keeping of records over it.
  async function withOldRecords(quota, unsavedLog = false) {
    const storage = new MemoryStorage();
    storage.items.set('other/app.dat', 'theirs');
    storage.items.set('shirewise/setup.dat', b64([0]));
    storage.items.set('shirewise/hallfame.a09', b64(kTable));
    storage.items.set('shirewise/notes.txt', b64('left by an earlier page'));
    const s = await openRecords(storage);
    storage.quota = quota;
    if (unsavedLog) programWrites(s.FS, 'practice.csv', longLog);
    s.storage = storage;
    s.before = { items: new Map(storage.items), files: directory(s.FS), trouble: [...s.trouble] };
    storage.writes.length = 0;
    return s;
  }
  const used = (storage) => {
    let n = 0;
    for (const entry of storage.items) n += entry[0].length + entry[1].length;
    return n;
  };

  test('records loaded in place of the old take their room: the storage holds the new set ' +
       'alone, the directory too', async () => {
    const probe = await withOldRecords(Infinity);
    const newSet = { 'practice.csv': kLog, 'hallfame.s19': kTable };
    const newSize = 'shirewise/practice.csv'.length + b64(kLog).length +
      'shirewise/hallfame.s19'.length + b64(kTable).length;
    // Room for the new set only once the old one is out.
    const quota = 'other/app.dat'.length + 'theirs'.length + newSize + 10;
    assert.ok(used(probe.storage) + newSize > quota, 'the new set does not fit beside the old');
    const s = await withOldRecords(quota);
    const result = s.records.replaceRecords(newSet);
    assert.equal(result.placed, true);
    assert.deepEqual([...result.unsaved], []);
    assert.deepEqual(Array.from(s.storage.items.keys()).sort(),
                     ['other/app.dat', 'shirewise/hallfame.s19', 'shirewise/practice.csv']);
    assert.equal(s.storage.getItem('shirewise/practice.csv'), b64(kLog));
    const files = directory(s.FS);
    assert.deepEqual(Object.keys(files).sort(), ['hallfame.s19', 'practice.csv']);
    assert.ok(files['practice.csv'].equals(kLog));
    // Stored once each, nothing written back; the program's next write is stored.
    assert.deepEqual(s.storage.writes.slice(-2),
                     ['shirewise/practice.csv', 'shirewise/hallfame.s19']);
    s.storage.quota = Infinity;
    programWrites(s.FS, 'setup.dat', Buffer.from([1]));
    assert.equal(s.storage.getItem('shirewise/setup.dat'), b64([1]));
    assert.deepEqual(s.trouble, [false, false]);
  });

  test('records that do not fit leave the old ones byte for byte, in the storage and the ' +
       'directory, and kept in memory still where they were', async () => {
    // (The table first: a write refused over an old entry leaves it.)
    const big = { 'hallfame.a09': fameTable(), 'practice.csv': longLog };
    const refuse = () => { throw new DOMException('The user denied storage', 'SecurityError'); };
    const cases = [
      // [what, quota, an old log kept only in memory, the storage's writes refused]
      ['a full storage', 1000, false, false],
      ['a full storage that already could not take the log', 1000, true, false],
      ['a storage that refuses every write', Infinity, false, true],
    ];
    for (const c of cases) {
      const s = await withOldRecords(c[1], c[2]);
      if (c[3]) s.storage.setItem = refuse;
      const result = s.records.replaceRecords(big);
      assert.equal(result.placed, false, c[0]);
      assert.deepEqual([...result.unsaved], c[2] ? ['practice.csv'] : [], c[0]);
      assert.deepEqual(s.storage.items, s.before.items, c[0] + ': the storage as it was');
      assert.deepEqual(directory(s.FS), s.before.files, c[0] + ': the directory as it was');
      assert.deepEqual([...s.records.unsavedRecords()], c[2] ? ['practice.csv'] : [], c[0]);
      // Still the page's: a read of the old table is the old table.
      assert.ok(programReads(s.FS, 'hallfame.a09').equals(kTable), c[0]);
    }
    // Put in place alone, a log that does not fit leaves the old one too.
    const s = await withOldRecords(1000);
    programWrites(s.FS, 'practice.csv', kLog);
    const before = new Map(s.storage.items);
    assert.equal(s.records.putRecords({ 'practice.csv': longLog }).placed, false);
    assert.deepEqual(s.storage.items, before);
    assert.ok(programReads(s.FS, 'practice.csv').equals(kLog));
  });

  test('old records the storage will not take back (another tab filled it meanwhile) ' +
       'stay in memory and are named', async () => {
    const s = await withOldRecords(Infinity);
    // The storage takes the first new file, refuses the second: by then
    // another tab has taken all the room there was.
    const setItem = s.storage.setItem.bind(s.storage);
    let n = 0;
    s.storage.setItem = (key, value) => {
      if (++n === 2) s.storage.quota = 'other/app.dat'.length + 'theirs'.length;
      setItem(key, value);
    };
    const result = s.records.replaceRecords({ 'practice.csv': kLog, 'hallfame.s19': kTable });
    assert.equal(result.placed, false);
    assert.deepEqual([...result.unsaved], ['setup.dat', 'hallfame.a09']);
    assert.deepEqual(directory(s.FS), s.before.files, 'the directory as it was');
    assert.equal(s.storage.getItem('shirewise/practice.csv'), null, 'the new file taken out');
    assert.deepEqual(s.trouble.slice(s.before.trouble.length), [true]);
    // Room again: the next write stores them back.
    s.storage.quota = Infinity;
    programWrites(s.FS, 'hallfame.d99', kTable);
    assert.equal(s.storage.getItem('shirewise/setup.dat'), b64([0]));
    assert.equal(s.storage.getItem('shirewise/hallfame.a09'), b64(kTable));
    assert.deepEqual([...s.records.unsavedRecords()], []);
  });

  test('records loaded where the browser keeps no storage are in place for the visit ' +
       'and named as not kept', async () => {
    const s = await openRecords(null);
    programWrites(s.FS, 'setup.dat', Buffer.from([1]));
    const result = s.records.replaceRecords({ 'practice.csv': kLog, 'hallfame.a99': kTable });
    assert.equal(result.placed, true);
    assert.deepEqual([...result.unsaved], ['hallfame.a99', 'practice.csv']);
    assert.deepEqual(Object.keys(directory(s.FS)).sort(), ['hallfame.a99', 'practice.csv']);
    assert.deepEqual(s.trouble, [true, true]);
  });
});

describe('the records file for parents (web/js/records_file.js, in Node)', { skip }, () => {
  // A table and a log that hold every byte value between them: the table's
  // names the control bytes and those above 127, the log the rest.
  const namesOfEveryByte = [];
  for (const range of [[1, 20], [20, 32], [128, 148], [148, 168], [168, 188], [188, 208],
                       [208, 228], [228, 248], [248, 256]]) {
    namesOfEveryByte.push(Array.from({ length: range[1] - range[0] }, (_, i) => range[0] + i));
  }
  const everyByteTable = fameTable(namesOfEveryByte.map((name, p) => [90 - 10 * p, 4, 5, name]));
  const printable = Array.from({ length: 128 - 32 }, (_, i) => String.fromCharCode(32 + i));
  const everyByteLog = Buffer.from(kLogHeader + kLogLine + printable.join('') + '\r\n', 'latin1');

  test('a records file holds each file in base64 and reads back byte for byte', async () => {
    const page = await loadScripts();
    const files = {
      'hallfame.a09': everyByteTable,
      'practice.csv': everyByteLog,
      'setup.dat': Buffer.from([0]),
    };
    const all = new Set([...everyByteTable, ...everyByteLog, 0]);
    assert.equal(all.size, 256, 'every byte value is in the files');
    const text = page.recordsFileText(files);
    const data = JSON.parse(text);
    assert.equal(data['shirewise-records'], 1);
    assert.equal(data.files['hallfame.a09'], b64(everyByteTable));
    const back = page.readRecordsFile(text);
    assert.deepEqual([...back.refused], []);
    assert.deepEqual(Object.keys(back.files), Object.keys(files));
    for (const name of Object.keys(files)) {
      assert.ok(Buffer.from(back.files[name]).equals(files[name]), name);
    }
  });

  test('a file that is not a records file reads as none', async () => {
    const page = await loadScripts();
    const cases = [
      ['not JSON', 'not json'],
      ['empty', ''],
      ['null', 'null'],
      ['a list', '[]'],
      ['no mark', '{"files": {}}'],
      ['another mark', '{"shirewise-records": 2, "files": {}}'],
      ['the mark as text', '{"shirewise-records": "1", "files": {}}'],
      ['no files', '{"shirewise-records": 1}'],
      ['files not an object', '{"shirewise-records": 1, "files": "AA=="}'],
      ['a list in place of the files', '{"shirewise-records": 1, "files": ["AA==", "AA=="]}'],
      ['files null', '{"shirewise-records": 1, "files": null}'],
    ];
    for (const c of cases) assert.equal(page.readRecordsFile(c[1]), null, c[0]);
  });

  // The records file of one file: name -> its entry in the file (base64
  // of bytes, or what stands there in place of it).
  const oneFile = (name, entry) => JSON.stringify(
    { 'shirewise-records': 1, files: { [name]: Buffer.isBuffer(entry) ? b64(entry) : entry } });
  const table = (bytes) => Buffer.concat([kTable.subarray(0, 270), Buffer.from(bytes)]);
  // kTable with the bytes at offset changed.
  const tableWith = (offset, bytes) => {
    const t = Buffer.from(kTable);
    Buffer.from(bytes).copy(t, offset);
    return t;
  };
  const logOf = (text) => Buffer.from(text, 'latin1');

  test('each file of a records file is one the game could have written, or it is refused ' +
       'and the parent told why', async () => {
    const page = await loadScripts();
    // [what, name, entry, why it is refused (a pattern) or null when it is kept]
    const cases = [
      // Names: the game's own and no other.
      ['a name above the directory', '../up', b64([0]), /not a record of SHIRE WISE/],
      ['a name in a folder', 'tmp/x', b64([0]), /not a record/],
      ['the directory itself', '..', b64([0]), /not a record/],
      ['an empty name', '', b64([0]), /not a record/],
      ['a table of no operation', 'hallfame.x09', kTable, /not a record/],
      ['a table of no range', 'hallfame.a10', kTable, /not a record/],
      ['another file', 'notes.txt', logOf('hello'), /not a record/],
      ['a name in capitals', 'SETUP.DAT', b64([0]), /not a record/],
      ['a table being written', '.hallfame.a09.Xy12ab', kTable, /not a record/],
      ['a name that is the object\'s own', '__proto__', b64([0]), /not a record/],
      // The bytes as a records file writes them: base64 text.
      ['bytes as a number', 'setup.dat', 1234, /not written as a records file/],
      ['bytes in a list', 'setup.dat', ['AA=='], /not written as a records file/],
      ['bytes null', 'setup.dat', null, /not written as a records file/],
      ['bytes not base64', 'setup.dat', '%%%', /damaged/],
      // The speaker switch: one byte, 0 or 1.
      ['the switch off', 'setup.dat', Buffer.from([0]), null],
      ['the switch on', 'setup.dat', Buffer.from([1]), null],
      ['a switch of no value', 'setup.dat', Buffer.from([2]), /holds 2, where the switch is 0/],
      ['a switch of two bytes', 'setup.dat', Buffer.from([1, 0]), /2 bytes long.*1 byte/],
      // A table: 270 bytes of ten places.
      ['a fresh table', 'hallfame.d99', fameTable(), null],
      ['a table of games', 'hallfame.a09', kTable, null],
      ['every name of 20 letters', 'hallfame.s19',
       fameTable(Array.from({ length: 10 }, () => [0, 0, 0, 'ABCDEFGHIJKLMNOPQRST'])), null],
      ['a table cut short', 'hallfame.a99', Buffer.from([5, 0, 1]), /3 bytes long.*270 bytes/],
      ['a table one byte short', 'hallfame.a99', kTable.subarray(0, 269), /269 bytes long/],
      ['a game of 7 problems', 'hallfame.a09', tableWith(40, [7, 0]),
       /place 1 is a game of 7 problems/],
      ['more right answers than problems', 'hallfame.a09', tableWith(22, [6, 0]),
       /place 2 has 6 right answers of 5 problems/],
      ['right answers below none', 'hallfame.a09', tableWith(20, [0xff, 0xff]),
       /place 1 has -1 right answers/],
      ['places out of order', 'hallfame.a09', tableWith(2, [26, 0]),
       /place 2 has more points than the place above/],
      ['a name with no end', 'hallfame.a09', tableWith(60 + 21 * 3, Buffer.alloc(21, 65)),
       /the name of place 4 does not end within its 21 bytes/],
      ['a text where a table goes', 'hallfame.a09', Buffer.from('x'.repeat(270)),
       /place 1 is a game of 30840 problems/],
      ['a longer table with no table first', 'hallfame.a09',
       Buffer.concat([Buffer.alloc(40), Buffer.from([1, 0]), Buffer.alloc(300)]), /place 1/],
      // The log: a text with its first line, or with lines of games.
      ['the game\'s log', 'practice.csv', kLog, null],
      ['a long log', 'practice.csv', Buffer.concat([logOf(kLogHeader), longLog]), null],
      ['a log of damaged lines but its first', 'practice.csv',
       logOf(kLogHeader + 'a damaged line\r\n2027-01-15T13:30:00+05:30,1,+,0-'), null],
      ['a log saved by a spreadsheet: marked UTF-8, semicolons, capitals, columns moved',
       'practice.csv',
       logOf('\xEF\xBB\xBFCard;Started;Operation;Range;Lock;First;Second;Answer;Typed;Right;' +
             'Bonus;Seconds;Backspaces;Carries;Mistake;Notes\r\n1;2027-01-15T13:30:00+05:30;+;' +
             '0-9;;3;4;7;7;1;0;1,2;0;;;\r\n'), null],
      ['a log whose first line was lost', 'practice.csv', longLog, null],
      ['a line of a game quoted, no first line', 'practice.csv',
       logOf('"2027-01-15T13:30:00Z","1","-","10-99","","52","17","35","45","0","1","12.3",' +
             '"2","412","borrow forgotten"\n'), null],
      ['a game\'s line after a spreadsheet\'s', 'practice.csv',
       logOf('a;b;c\r\n' + kLogLine), null],
      ['a text', 'practice.csv', logOf('Dear diary,\r\ntoday we played.\r\n'),
       /not a practice log/],
      ['a records file', 'practice.csv', logOf(oneFile('setup.dat', b64([0]))),
       /not a practice log/],
      ['a first line short of a column', 'practice.csv',
       logOf(kLogHeader.replace(',mistake', '') + 'x\r\n'), /not a practice log/],
      ['only blanks', 'practice.csv', logOf(' \r\n\r\n\t\n'), /only blanks/],
      ['not a text', 'practice.csv', Buffer.concat([logOf(kLogHeader), Buffer.from([0, 1, 2])]),
       /not a text/],
      ['a log in UTF-16', 'practice.csv', Buffer.from(kLogHeader + kLogLine, 'utf16le'),
       /not a text/],
      // An empty file holds nothing, whatever its name: the game reads it as none.
      ['an empty switch', 'setup.dat', Buffer.alloc(0), null],
      ['an empty table', 'hallfame.a99', Buffer.alloc(0), null],
      ['an empty log', 'practice.csv', Buffer.alloc(0), null],
    ];
    for (const c of cases) {
      const read = page.readRecordsFile(oneFile(c[1], c[2]));
      if (c[3] === null) {
        assert.deepEqual([...read.refused], [], c[0]);
        assert.ok(Buffer.from(read.files[c[1]]).equals(c[2]), c[0] + ': kept byte for byte');
        assert.deepEqual([...read.shortened], [], c[0]);
      } else {
        assert.equal(read.refused.length, 1, c[0]);
        assert.equal(read.refused[0].name, c[1], c[0]);
        assert.match(read.refused[0].why, c[3], c[0]);
        assert.deepEqual(Object.keys(read.files), [], c[0]);
      }
    }
  });

  test('a longer table keeps the 270 bytes the game reads; every file refused is named; ' +
       'a file of no records holds none', async () => {
    const page = await loadScripts();
    const text = JSON.stringify({
      'shirewise-records': 1,
      files: {
        'hallfame.a09': b64(table('junk that follows the table')),
        'hallfame.s99': b64(table([1])),
        'setup.dat': b64([9]),
        'practice.csv': b64(kLog),
        'hallfame.a99': b64([5, 0, 1]),
        'report.html': b64('<html>'),
      },
    });
    const read = page.readRecordsFile(text);
    assert.deepEqual([...read.refused].map((r) => r.name),
                     ['setup.dat', 'hallfame.a99', 'report.html']);
    assert.deepEqual(Object.keys(read.files), ['hallfame.a09', 'hallfame.s99', 'practice.csv']);
    assert.ok(Buffer.from(read.files['hallfame.a09']).equals(kTable));
    assert.ok(Buffer.from(read.files['hallfame.s99']).equals(kTable));
    assert.deepEqual([...read.shortened], ['hallfame.a09', 'hallfame.s99']);

    // Nothing to load: no file, or only empty ones.
    const holds = (files) => page.holdsRecords(page.readRecordsFile(
      JSON.stringify({ 'shirewise-records': 1, files: files })).files);
    assert.equal(holds({}), false, 'no file');
    assert.equal(holds({ 'setup.dat': '', 'hallfame.a09': '' }), false, 'only empty files');
    assert.equal(holds({ 'setup.dat': '', 'hallfame.a09': b64(kTable) }), true, 'a table');
  });

  test('the records are the game\'s: the files it names and the log\'s columns', async () => {
    const page = await loadScripts();
    // Every file name the game's records and its practice log (records/,
    // practice/) name, and the log's columns as the game writes them.
    const named = new Set();
    let columns = null;
    for (const folder of ['records', 'practice']) {
      for (const file of readdirSync(path.join(root, folder))) {
        if (!/\.(h|cpp)$/.test(file)) continue;
        const source = readFileSync(path.join(root, folder, file), 'utf8');
        for (const m of source.matchAll(/"([A-Za-z0-9_]+\.[A-Za-z0-9]{2,4})"/g)) named.add(m[1]);
        const listed = /kColumns = \{([^}]*)\}/.exec(source);
        if (listed) columns = listed[1].match(/"[a-z]+"/g).map((c) => c.slice(1, -1));
      }
    }
    assert.deepEqual([...page.value('kRecordNames')].sort(), [...named].sort());
    assert.equal(columns.length, 15);
    assert.deepEqual([...page.value('kLogColumns')], columns);
    assert.equal(page.recordTitle('hallfame.s19'),
                 'the honor roll of subtraction 0-19 (hallfame.s19)');
  });
});
