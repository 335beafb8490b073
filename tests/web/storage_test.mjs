// The page's record files in the browser's storage (web/js/storage.js) and
// the records file for parents (web/js/records_file.js), run in Node alone:
// the two files with nothing of the page but what it gives them (emscripten's
// FS, built for Node by web/build.sh --tests, and btoa/atob), over a Web
// Storage kept in memory with a browser's quota.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import { describe, test } from 'node:test';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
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
  const context = vm.createContext({ FS: FS, btoa: btoa, atob: atob });
  for (const name of ['storage.js', 'records_file.js']) {
    const file = path.join(root, 'web', 'js', name);
    vm.runInContext(readFileSync(file, 'utf8'), context, { filename: file });
  }
  return context;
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

  test('records put in place are in the directory and stored once each; ' +
       'removing them leaves other keys', async () => {
    const storage = new MemoryStorage();
    storage.items.set('other/app.dat', 'theirs');
    const s = await openRecords(storage);
    s.records.putRecords({ 'setup.dat': new Uint8Array([1]), 'hallfame.a09': everyByte });
    assert.deepEqual(storage.writes, ['shirewise/setup.dat', 'shirewise/hallfame.a09']);
    assert.ok(directory(s.FS)['hallfame.a09'].equals(everyByte));
    assert.equal(storage.getItem('shirewise/setup.dat'), b64([1]));

    // A file the full storage refused is forgotten with the rest, and the line goes.
    storage.quota = 1000;
    programWrites(s.FS, 'practice.csv', longLog);
    s.records.removeRecords();
    assert.deepEqual(directory(s.FS), {});
    assert.deepEqual(Array.from(storage.items.keys()), ['other/app.dat']);
    assert.deepEqual(s.trouble, [false, false, true, false]);
    assert.ok(s.FS.isDir(s.FS.stat('/tmp').mode), 'the folders of the file system stay');
  });
});

describe('the records file for parents (web/js/records_file.js, in Node)', { skip }, () => {
  test('a records file holds each file in base64 and reads back byte for byte', async () => {
    const page = await loadScripts();
    const files = {
      'hallfame.a09': everyByte,
      'practice.csv': longLog,
      'setup.dat': Buffer.alloc(0),
    };
    const text = page.recordsFileText(files);
    const data = JSON.parse(text);
    assert.equal(data['shirewise-records'], 1);
    assert.equal(data.files['hallfame.a09'], b64(everyByte));
    const back = page.readRecordsFile(text);
    assert.deepEqual(Object.keys(back), Object.keys(files));
    for (const name of Object.keys(files)) {
      assert.ok(Buffer.from(back[name]).equals(files[name]), name);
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
      ['a name above the directory', '{"shirewise-records": 1, "files": {"../up": "AA=="}}'],
      ['a name in a folder', '{"shirewise-records": 1, "files": {"tmp/x": "AA=="}}'],
      ['the directory itself', '{"shirewise-records": 1, "files": {"..": "AA=="}}'],
      ['an empty name', '{"shirewise-records": 1, "files": {"": "AA=="}}'],
      ['bytes as a number', '{"shirewise-records": 1, "files": {"setup.dat": 1234}}'],
      ['bytes in a list', '{"shirewise-records": 1, "files": {"setup.dat": ["AA=="]}}'],
      ['bytes not base64', '{"shirewise-records": 1, "files": {"setup.dat": "%%%"}}'],
    ];
    for (const c of cases) assert.equal(page.readRecordsFile(c[1]), null, c[0]);
  });
});
