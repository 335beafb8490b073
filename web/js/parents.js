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

// Opens the practice report (the page the program's report writes) as a new page.
function openReport() {
  const log = practiceLog();
  if (!log) return say('There is no practice log yet: play a game first.');
  makeReportProgram().then((r) => {
    const page = practiceReport(r, log);
    if (!page) return say('The report could not be made.');
    const url = URL.createObjectURL(new Blob([page], { type: 'text/html;charset=utf-8' }));
    if (testing) sw.test.reportUrl = url;
    const opened = window.open(url, '_blank');
    if (!opened) download(page, 'report.html', 'text/html');
    say('The report opened in a new page.');
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }, (e) => say('The report could not be made in this browser (' + e.message + ').'));
}

// Offers the practice log as practice.csv.
function saveLog() {
  const log = practiceLog();
  if (!log) return say('There is no practice log yet: play a game first.');
  download(log, 'practice.csv', 'text/csv');
  say('The practice log is saved as practice.csv.');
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
$('save-records').addEventListener('click', saveRecords);
$('load-records').addEventListener('click', () => $('records-file').click());
$('records-file').addEventListener('change', (e) => {
  const file = e.target.files && e.target.files[0];
  e.target.value = '';
  if (file) file.text().then(loadRecordsFile, () => say('That file could not be read.'));
});
$('clear-records').addEventListener('click', clearRecords);
