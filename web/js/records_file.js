// SPDX-License-Identifier: GPL-3.0-or-later
// ---- The records as one file of text, which parents keep and bring back ----

// A records file is JSON: { "shirewise-records": 1, "files": { name: base64, ... } }.
// Reading one checks every file in it as deeply as the page can: only the
// program's record files (kRecordNames), each of a size and form the
// program could have written, so that loading a wrong or damaged file
// never takes the place of the records kept here.
const kRecordsMark = 'shirewise-records';
const kNotARecord = 'it is not a record of SHIRE WISE';

const kTableBytes = 270;   // a hall-of-fame table: ten places
const kPlaces = 10;
const kNameSlot = 21;      // a name's bytes in a table, its ending zero among them
const kGameSizes = [0, 5, 10, 15, 20];  // the problems of a game (0: a place never won)
// The practice log's columns, in the order the program writes them
// (practice/log_columns.h).
const kLogColumns = ['started', 'card', 'operation', 'range', 'lock', 'first', 'second', 'answer',
                     'typed', 'right', 'bonus', 'seconds', 'backspaces', 'carries', 'mistake'];

// What a record file is, in a parent's words, with its name.
function recordTitle(name) {
  const operations = { a: 'addition', s: 'subtraction', m: 'multiplication', d: 'division' };
  const ranges = { '09': '0-9', '19': '0-19', '99': '10-99' };
  if (name === 'setup.dat') return 'the speaker switch (setup.dat)';
  if (name === 'practice.csv') return 'the practice log (practice.csv)';
  const m = /^hallfame\.([asmd])(09|19|99)$/.exec(name);
  if (m) return 'the honor roll of ' + operations[m[1]] + ' ' + ranges[m[2]] + ' (' + name + ')';
  return '"' + name + '"';
}

// The text of a records file of files (name -> bytes).
function recordsFileText(files) {
  const encoded = {};
  for (const name of Object.keys(files)) encoded[name] = toBase64(files[name]);
  return JSON.stringify({ 'shirewise-records': 1, files: encoded }, null, 1) + '\n';
}

// Why the speaker switch's bytes are none the program writes, or null.
function switchProblem(bytes) {
  if (bytes.length !== 1) {
    return 'it is ' + bytes.length + ' bytes long, where the switch is 1 byte';
  }
  if (bytes[0] > 1) return 'it holds ' + bytes[0] + ', where the switch is 0 (off) or 1 (on)';
  return null;
}

// Why the first 270 bytes are no table the program writes, or null: every
// place a game of 5 to 20 problems (or none), no more right answers than
// problems, the places in order of points, every name ended within its slot.
function tableProblem(t) {
  const int16 = (at) => (((t[at] | (t[at + 1] << 8)) << 16) >> 16);
  for (let p = 0; p < kPlaces; p++) {
    const points = int16(2 * p), rights = int16(20 + 2 * p), problems = int16(40 + 2 * p);
    const place = 'place ' + (p + 1);
    if (!kGameSizes.includes(problems)) {
      return place + ' is a game of ' + problems + ' problems, where a game has 5, 10, 15 or 20';
    }
    if (rights < 0 || rights > problems) {
      return place + ' has ' + rights + ' right answers of ' + problems + ' problems';
    }
    if (p > 0 && points > int16(2 * (p - 1))) {
      return place + ' has more points than the place above it';
    }
    if (!t.subarray(60 + kNameSlot * p, 60 + kNameSlot * (p + 1)).includes(0)) {
      return 'the name of ' + place + ' does not end within its ' + kNameSlot + ' bytes';
    }
  }
  return null;
}

// The fields of a line of the log at separator, quoted the RFC 4180 way and
// blanks around them aside, or null when its quoting is broken.
function logFields(line, separator) {
  const fields = [];
  let i = 0;
  for (;;) {
    while (line[i] === ' ') i++;
    let field = '';
    if (line[i] === '"') {
      for (i++; ; i++) {
        if (i >= line.length) return null;
        if (line[i] === '"' && line[i + 1] === '"') {
          field += '"';
          i++;
        } else if (line[i] === '"') {
          break;
        } else {
          field += line[i];
        }
      }
      for (i++; line[i] === ' '; i++);
      if (i < line.length && line[i] !== separator) return null;
    } else {
      const end = line.indexOf(separator, i);
      field = line.slice(i, end < 0 ? line.length : end).trim();
      if (field.includes('"')) return null;
      i = end < 0 ? line.length : end;
    }
    fields.push(field);
    if (i >= line.length) return fields;
    i++;
  }
}

// The separator of a log whose first line is line, as the log's reader
// finds it: the one of comma, semicolon and tab most often outside quotes.
function logSeparator(line) {
  let commas = 0, semicolons = 0, tabs = 0, quoted = false;
  for (const c of line) {
    if (c === '"') quoted = !quoted;
    if (quoted) continue;
    commas += c === ',';
    semicolons += c === ';';
    tabs += c === '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas) return '\t';
  return ',';
}

// Whether fields are the log's first line: every column named (in any
// order, capitals aside, as the log's reader takes it).
function isLogHeader(fields) {
  const named = fields.map((f) => f.toLowerCase());
  return kLogColumns.every((column) => named.includes(column));
}

// Whether fields are a card as the program writes it: a game's start, a
// card's number, the operation and the range in their places, fifteen in all.
function isLogCard(fields) {
  return fields.length >= kLogColumns.length &&
    /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d)$/.test(fields[0]) &&
    /^\d{1,4}$/.test(fields[1]) && (fields[2] === '+' || fields[2] === '-') &&
    ['0-9', '0-19', '10-99'].includes(fields[3]);
}

// Why the bytes are no practice log, or null: a text (no control bytes
// but tabs and line ends) whose first line names the log's columns, or
// that holds a card in the program's own form (a log that lost its first
// line, which the log's reader still reads). An empty log holds nothing.
function logProblem(bytes) {
  for (const b of bytes) {
    if (b < 0x20 && b !== 9 && b !== 10 && b !== 13) return 'it is not a text';
  }
  const lines = bytesText(bytes).replace(/^\xEF\xBB\xBF/, '').split('\n')
    .map((line) => line.replace(/\r$/, '')).filter((line) => line.trim() !== '');
  if (lines.length === 0) return bytes.length === 0 ? null : 'it holds only blanks';
  const separator = logSeparator(lines[0]);
  const first = logFields(lines[0], separator);
  if (first && isLogHeader(first)) return null;
  for (const line of lines) {
    const fields = logFields(line, separator);
    if (fields && isLogCard(fields)) return null;
    const comma = separator === ',' ? null : logFields(line, ',');
    if (comma && isLogCard(comma)) return null;
  }
  return 'it is not a practice log: it has neither the log\'s first line, which names its ' +
    'columns, nor a line of a game';
}

// A record file checked: { bytes, shortened } with the bytes to keep (of a
// longer table its first 270, all the program reads of it: shortened is
// then true), or { why } when they are none the program could have written.
// An empty file (which the program leaves where it could not write one)
// holds nothing and is kept as it is.
function checkRecord(name, bytes) {
  if (!recordName('/' + name)) return { why: kNotARecord };
  if (bytes.length === 0) return { bytes: bytes, shortened: false };
  let why = null;
  if (name === 'setup.dat') {
    why = switchProblem(bytes);
  } else if (name === 'practice.csv') {
    why = logProblem(bytes);
  } else if (bytes.length < kTableBytes) {
    why = 'it is ' + bytes.length + ' bytes long, where a table is ' + kTableBytes + ' bytes';
  } else {
    why = tableProblem(bytes);
    if (!why) return { bytes: bytes.slice(0, kTableBytes), shortened: bytes.length > kTableBytes };
  }
  return why ? { why: why } : { bytes: bytes, shortened: false };
}

// The record files of a records file's text, checked one by one:
//   { files: name -> bytes (those it holds that pass),
//     refused: [{ name, why }] (those that do not, and why),
//     shortened: [name] (longer tables, of which only the first 270 bytes are kept) },
// or null when the text is not a records file at all.
function readRecordsFile(text) {
  let data;
  try {
    data = JSON.parse(text);
  } catch (e) {
    return null;
  }
  if (!data || data[kRecordsMark] !== 1 || !data.files || typeof data.files !== 'object' ||
      Array.isArray(data.files)) {
    return null;
  }
  const read = { files: {}, refused: [], shortened: [] };
  for (const name of Object.keys(data.files)) {
    const b64 = data.files[name];
    let checked = { why: 'its bytes are not written as a records file writes them' };
    if (!recordName('/' + name)) {
      checked = { why: kNotARecord };
    } else if (typeof b64 === 'string') {
      try {
        checked = checkRecord(name, fromBase64(b64));
      } catch (e) {
        checked = { why: 'its bytes are damaged (not base64)' };
      }
    }
    if (checked.why) {
      read.refused.push({ name: name, why: checked.why });
    } else {
      read.files[name] = checked.bytes;
      if (checked.shortened) read.shortened.push(name);
    }
  }
  return read;
}

// Whether files (name -> bytes) hold a record: some file that is not empty.
function holdsRecords(files) {
  return Object.keys(files).some((name) => files[name].length > 0);
}

// The bytes of a practice log as the game keeps it: a log a spreadsheet
// saved as UTF-16 text ("Unicode text", with or without its byte-order
// mark, told by the zero bytes a log in UTF-8 never holds) turned into
// UTF-8, any other as it is.
function logAsUtf8(bytes) {
  const b = bytes;
  let encoding = null, skip = 0;
  if (b.length >= 2 && b[0] === 0xFF && b[1] === 0xFE) encoding = 'utf-16le';
  else if (b.length >= 2 && b[0] === 0xFE && b[1] === 0xFF) encoding = 'utf-16be';
  if (encoding) skip = 2;
  else if (b.length >= 4 && b[0] !== 0 && b[1] === 0 && b[2] !== 0 && b[3] === 0) encoding = 'utf-16le';
  else if (b.length >= 4 && b[0] === 0 && b[1] !== 0 && b[2] === 0 && b[3] !== 0) encoding = 'utf-16be';
  if (!encoding) return bytes;
  return new TextEncoder().encode(new TextDecoder(encoding).decode(b.subarray(skip)));
}

// A practice log file a parent chose (a log saved from this page or
// another, or a game's practice.csv) as records: { files: { 'practice.csv':
// bytes } } when the log's check takes it, else { why }.
function readLogFile(bytes) {
  const log = logAsUtf8(bytes);
  if (log.length === 0) return { why: 'it is empty' };
  const why = logProblem(log);
  return why ? { why: why } : { files: { 'practice.csv': log } };
}
