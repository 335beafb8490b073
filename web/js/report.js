// SPDX-License-Identifier: GPL-3.0-or-later
// ---- The practice report, made in the page by the report's program ----

// The report's program (web/build.sh packs it beside the game's): a
// promise of it, made at the first need, so that opening the game
// compiles only the game. Opening the parents' corner starts making it.
let reportProgram = null;
function makeReportProgram() {
  if (!reportProgram) {
    reportProgram = new Promise((resolve, reject) => {
      if (typeof swReportWasmGzip !== 'string' || typeof swMakeReport !== 'function') {
        reject(new Error('this page has no report'));
        return;
      }
      swMakeReport({
        instantiateWasm(imports, receive) {
          Module.instantiatePacked(swReportWasmGzip, imports)
            .then((r) => receive(r.instance, r.module), reject);
          return {};
        },
      }).then(resolve, reject);
    });
    reportProgram.catch(() => { reportProgram = null; });
  }
  return reportProgram;
}

// A list of byte strings as the report's program takes it: each a 4-byte
// length (low byte first), then its bytes. Texts go in as UTF-8.
function reportItems(items) {
  const parts = items.map((item) => (typeof item === 'string' ? new TextEncoder().encode(item) : item));
  const size = parts.reduce((n, part) => n + 4 + part.length, 0);
  const list = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    list[at] = part.length & 255;
    list[at + 1] = (part.length >> 8) & 255;
    list[at + 2] = (part.length >> 16) & 255;
    list[at + 3] = (part.length >>> 24) & 255;
    list.set(part, at + 4);
    at += 4 + part.length;
  }
  return list;
}

// The byte strings of a list the report's program made, or null.
function reportItemsOf(list) {
  const items = [];
  for (let at = 0; at < list.length;) {
    if (at + 4 > list.length) return null;
    const n = (list[at] | (list[at + 1] << 8) | (list[at + 2] << 16)) + list[at + 3] * 16777216;
    if (at + 4 + n > list.length) return null;
    items.push(list.subarray(at + 4, at + 4 + n));
    at += 4 + n;
  }
  return items;
}

// What r, the report's program, makes of a list of items (what: 1 the
// practice report, 2 the log's name, 3 the class book, 4 the records
// joined; web/page_report.cpp), as bytes, or null when it could not.
function reportCall(r, what, items) {
  const list = reportItems(items);
  const at = r._malloc(list.length + 1);
  r.HEAPU8.set(list, at);
  const size = r._sw_report_call(what, at, list.length);
  r._free(at);
  if (size < 0) return null;
  const made = r._sw_practice_report_bytes();
  return r.HEAPU8.slice(made, made + size);
}

// The honor rolls kept here, as items: each table's file name and bytes.
function rollItems() {
  const items = [];
  for (const name of recordFiles()) {
    if (name.startsWith('hallfame.')) items.push(name, FS.readFile('/' + name));
  }
  return items;
}

// The child's name for the log kept here and the file name it is saved
// under ({ name, file }): the child of the newest game on the honor rolls
// here, else kept, the name a parent gave.
function logName(r, log, kept) {
  const made = reportCall(r, 2, [log, kept || ''].concat(rollItems()));
  const items = made && reportItemsOf(made);
  if (!items || items.length !== 2) return { name: '', file: 'practice.csv' };
  const decoder = new TextDecoder();
  return { name: decoder.decode(items[0]), file: decoder.decode(items[1]) };
}

// The practice report of the log kept here, named after its child (see logName).
function namedPracticeReport(r, log, kept) {
  return reportCall(r, 1, [log, kept || ''].concat(rollItems()));
}

// The class book (one page: the class page and each child's page in it) of
// logs chosen: [{ name, bytes }], or null.
function classBook(r, logs) {
  const items = [];
  for (const log of logs) items.push(log.name, log.bytes);
  return reportCall(r, 3, items);
}

// The records of a file joined with those kept here (files: name -> bytes,
// record files only): { files: name -> bytes joined, added, of } (the cards
// of the file's log not here before, of its cards), or null.
function joinedRecords(r, files) {
  const items = [];
  for (const name of Object.keys(files)) {
    let kept = new Uint8Array(0);
    try {
      kept = FS.readFile('/' + name);
    } catch (e) { /* none here */ }
    items.push(name, kept, files[name]);
  }
  const made = reportCall(r, 4, items);
  const list = made && reportItemsOf(made);
  if (!list || list.length % 2 !== 1) return null;
  const counts = /^cards (\d+) (\d+)$/.exec(new TextDecoder().decode(list[0]));
  if (!counts) return null;
  const joined = {};
  for (let i = 1; i + 1 < list.length; i += 2) joined[new TextDecoder().decode(list[i])] = list[i + 1].slice();
  return { files: joined, added: Number(counts[1]), of: Number(counts[2]) };
}
