// SPDX-License-Identifier: GPL-3.0-or-later
// ---- For parents: the report, the log and the records as files ----

const note = $('parents-note');  // the corner's line that says what a button did
const say = (text) => { note.textContent = text; };

// Offers bytes as a file to save.
function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type: type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The practice log as the program keeps it, or null when there is none.
function practiceLog() {
  try {
    return FS.readFile('/practice.csv');
  } catch (e) {
    return null;
  }
}

// Shows a page the report's program made (HTML bytes) in a new page, or,
// where the browser does not let the page open one, offers it as a file to
// save; says which happened. (For the tests, the page's address is kept as
// sw.test[testKey].)
function showPage(page, file, what, testKey) {
  const url = URL.createObjectURL(new Blob([page], { type: 'text/html;charset=utf-8' }));
  if (testing) sw.test[testKey] = url;
  const opened = window.open(url, '_blank');
  if (opened) {
    say(what + ' opened in a new page.');
  } else {
    download(page, file, 'text/html');
    say('This browser did not let the page open ' + what.toLowerCase() + ' in a new page (it blocks ' +
        'pop-ups here), so it is offered as the file ' + file + ' instead: open it from the ' +
        'browser\'s downloads.');
  }
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Opens the practice report (the page the program's report writes, named
// after the child) as a new page.
function openReport() {
  const log = practiceLog();
  if (!log) return say('There is no practice log yet: play a game first.');
  makeReportProgram().then((r) => {
    const page = namedPracticeReport(r, log, records.childName());
    if (!page) return say('The report could not be made.');
    showPage(page, 'report.html', 'The report', 'reportUrl');
  }, (e) => say('The report could not be made in this browser (' + e.message + ').'));
}

// The question asked once when no honor roll here names the log's child.
const kWhoseLog = 'Whose practice log is this? The file is named after the child, so that a ' +
  'teacher\'s class report puts it in that child\'s row. (Leave it empty to save it as ' +
  'practice.csv.)';

// The child's name and file name for the log (see logName), asking a parent
// once, and keeping the answer, when no honor roll here names the child.
function namedLog(log) {
  return makeReportProgram().then((r) => {
    const named = logName(r, log, records.childName());
    if (named.name) return named;
    const answer = (window.prompt(kWhoseLog, '') || '').trim();
    if (!answer) return named;
    records.keepChildName(answer);
    return logName(r, log, answer);
  }, () => ({ name: '', file: 'practice.csv' }));
}

// Offers the practice log as a file named after the child: practice-Ana.csv.
function saveLog() {
  const log = practiceLog();
  if (!log) return say('There is no practice log yet: play a game first.');
  namedLog(log).then((named) => {
    download(log, named.file, 'text/csv');
    say('The practice log is saved as ' + named.file + '.');
  });
}

// Opens the class report of the practice logs a teacher chose (the files
// the children's devices saved): the same class page the program writes,
// with each child's own page inside it.
function openClassReport(chosen) {
  if (chosen.length === 0) return;
  say('Making the class report of ' + chosen.length + (chosen.length === 1 ? ' log' : ' logs') + '...');
  Promise.all(chosen.map((file) => file.arrayBuffer().then(
    (buffer) => ({ name: file.name, bytes: logAsUtf8(new Uint8Array(buffer)) }))))
    .then((logs) => makeReportProgram().then((r) => {
      const page = classBook(r, logs);
      if (!page) return say('The class report could not be made.');
      showPage(page, 'class-report.html', 'The class report', 'classUrl');
    }, (e) => say('The class report could not be made in this browser (' + e.message + ').')),
    () => say('Those files could not be read; nothing was made.'));
}

// Offers every record file in one records file, byte for byte: all that
// "Load records" takes back. A file it would refuse (damaged in the
// storage, or kept there by an earlier page that loaded it unchecked) is
// left out, and the parent told which and why.
function saveRecords() {
  const files = {};
  const refused = [];
  for (const name of recordFiles()) {
    const bytes = FS.readFile('/' + name);
    const checked = checkRecord(name, bytes);
    if (checked.why) refused.push({ name: name, why: checked.why });
    else files[name] = bytes;
  }
  if (Object.keys(files).length === 0) {
    if (refused.length === 0) return say('There are no records yet.');
    return say('Nothing was saved, as the game could not have written the records kept here: ' +
               refusedText(refused));
  }
  const text = recordsFileText(files);
  download(new TextEncoder().encode(text), 'shirewise-records.json', 'application/json');
  say('The records are saved as shirewise-records.json.' + (refused.length === 0 ? ''
    : ' Left out, as the game could not have written them: ' + refusedText(refused)));
}

// What a records file's check refused, in a parent's words: each file and why.
function refusedText(refused) {
  return refused.map((r) => capitalised(recordTitle(r.name)) + ': ' + r.why + '.').join(' ');
}

// The text with its first letter a capital.
function capitalised(text) {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// The words for records kept only in memory after a load (none, as a rule).
function unsavedText(names) {
  if (names.length === 0) return '';
  return ' This browser could not store ' + recordTitles(names) + ': they last until the ' +
    'page is closed; press "Save records" to keep them.';
}

// Puts the records of a saved file in place of those kept here, whole or
// not at all: the file is checked first (a file refused changes nothing),
// then its records stored in place of the old ones; when the storage cannot
// take them all, the old ones stay as they were.
function loadRecordsFile(text) {
  const read = readRecordsFile(text);
  if (!read) return say('That file is not a SHIRE WISE records file; nothing was changed.');
  if (read.refused.length > 0) {
    return say('That file was not loaded: some of it is not what SHIRE WISE keeps; ' +
               'nothing was changed. ' + refusedText(read.refused));
  }
  if (!holdsRecords(read.files)) {
    return say('That records file holds no records; nothing was changed.');
  }
  if (recordFiles().length > 0 &&
      !window.confirm('Replace the records kept in this browser with those of the file?')) {
    return say('Nothing was changed.');
  }
  const result = records.replaceRecords(read.files);
  if (!result.placed) {
    return say('The records of the file could not be stored: this browser\'s storage is full ' +
               'or refuses them (pages opened from files on this computer share one storage). ' +
               'The records kept here are as they were; nothing was changed.' +
               unsavedText(result.unsaved));
  }
  const shortened = read.shortened.length === 0 ? ''
    : ' ' + capitalised(recordTitles(read.shortened)) +
      (read.shortened.length > 1 ? ' were' : ' was') + ' longer than a table: the first ' +
      kTableBytes + ' bytes, all the game reads, are kept.';
  say('The records of the file are in place (' + Object.keys(read.files).length + ' files). ' +
      'The game reads them as it goes.' + shortened + unsavedText(result.unsaved));
}

// Adds the records of a file to those kept here: a records file's practice
// log and honor rolls, or a practice log itself (a log saved from this page
// or another, a game's practice.csv). The file is checked as "Load records"
// checks it; the log is joined with the one kept, each card once, and each
// honor roll keeps the best ten of both; then all of it is stored whole or
// not at all.
function addRecordsFile(bytes) {
  let files;
  if (/^\s*\{/.test(bytesText(bytes.subarray(0, 64)))) {
    const read = readRecordsFile(new TextDecoder().decode(bytes));
    if (!read) return say('That file is not a SHIRE WISE records file; nothing was changed.');
    if (read.refused.length > 0) {
      return say('That file was not added: some of it is not what SHIRE WISE keeps; nothing was ' +
                 'changed. ' + refusedText(read.refused));
    }
    files = read.files;
  } else {
    const log = readLogFile(bytes);
    if (log.why) {
      return say('That file was not added: it is neither a records file nor a practice log (' +
                 log.why + '); nothing was changed.');
    }
    files = log.files;
  }
  for (const name of Object.keys(files)) if (files[name].length === 0) delete files[name];
  if (Object.keys(files).length === 0) return say('That file holds no records; nothing was changed.');
  makeReportProgram().then((r) => {
    const joined = joinedRecords(r, files);
    if (!joined) return say('The records could not be joined; nothing was changed.');
    const result = records.putRecords(joined.files);
    if (!result.placed) {
      return say('The joined records could not be stored: this browser\'s storage is full or ' +
                 'refuses them. The records kept here are as they were; nothing was changed.' +
                 unsavedText(result.unsaved));
    }
    const rolls = Object.keys(files).some((name) => name.startsWith('hallfame.'));
    const parts = [];
    if (files['practice.csv']) parts.push(addedCardsText(joined.added, joined.of));
    if (rolls) parts.push('the honor rolls keep the best ten of both');
    if (!rolls && joined.added === 0) {
      say('Nothing was added: ' + (parts.length > 0 ? parts.join('; ')
        : 'the file holds only the speaker switch, and this device keeps its own') + '.' +
          unsavedText(result.unsaved));
      return;
    }
    say('The records of the file are added to those kept here: ' + parts.join('; ') + '.' +
        unsavedText(result.unsaved));
  }, (e) => say('The records could not be joined in this browser (' + e.message + '); nothing ' +
                'was changed.'));
}

// What joining a file's practice log did, in a parent's words: of its
// cards (of), those added (added) and those here already.
function addedCardsText(added, of) {
  const cards = (n) => n + (n === 1 ? ' card' : ' cards');
  const verb = (n, one, more) => (n === 1 ? one : more);
  if (of === 0) return 'its practice log holds no card';
  if (added === 0) {
    return 'the ' + cards(of) + ' of its practice log ' + verb(of, 'is', 'are') + ' here already (a card ' +
      'is kept once)';
  }
  if (added === of) return 'its practice log\'s ' + cards(of) + ' ' + verb(of, 'is', 'are') + ' added (a card is kept once)';
  return added + ' of the ' + cards(of) + ' of its practice log ' + verb(added, 'is', 'are') + ' added; the ' +
    'other ' + (of - added) + ' ' + verb(of - added, 'was', 'were') + ' here already (a card is kept once)';
}

// Clears every record, once the parent has confirmed it.
function clearRecords() {
  const question =
    'Clear every record of SHIRE WISE in this browser: the practice log and the honor rolls?';
  if (!window.confirm(question)) return say('Nothing was cleared.');
  records.removeRecords();
  say('The records are cleared.');
}

$('report').addEventListener('click', openReport);
$('parents').addEventListener('toggle', () => {
  if ($('parents').open) makeReportProgram().catch(() => {});
});
$('save-log').addEventListener('click', saveLog);
$('class-report').addEventListener('click', () => $('class-files').click());
$('class-files').addEventListener('change', (e) => {
  const chosen = Array.from(e.target.files || []);
  e.target.value = '';
  openClassReport(chosen);
});
$('save-records').addEventListener('click', saveRecords);
$('load-records').addEventListener('click', () => $('records-file').click());
$('records-file').addEventListener('change', (e) => {
  const file = e.target.files && e.target.files[0];
  e.target.value = '';
  if (file) file.text().then(loadRecordsFile, () => say('That file could not be read.'));
});
$('add-records').addEventListener('click', () => $('add-file').click());
$('add-file').addEventListener('change', (e) => {
  const file = e.target.files && e.target.files[0];
  e.target.value = '';
  if (file) {
    file.arrayBuffer().then((buffer) => addRecordsFile(new Uint8Array(buffer)),
                            () => say('That file could not be read.'));
  }
});
$('clear-records').addEventListener('click', clearRecords);
