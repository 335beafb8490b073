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

// Offers every record file in one records file.
function saveRecords() {
  const files = {};
  for (const name of recordFiles()) files[name] = FS.readFile('/' + name);
  if (Object.keys(files).length === 0) return say('There are no records yet.');
  const text = recordsFileText(files);
  download(new TextEncoder().encode(text), 'shirewise-records.json', 'application/json');
  say('The records are saved as shirewise-records.json.');
}

// Puts the records of a saved file in place of those kept here.
function loadRecordsFile(text) {
  const files = readRecordsFile(text);
  if (!files) return say('That file is not a SHIRE WISE records file; nothing was changed.');
  if (recordFiles().length > 0 &&
      !window.confirm('Replace the records kept in this browser with those of the file?')) {
    return say('Nothing was changed.');
  }
  records.removeRecords();
  records.putRecords(files);
  say('The records of the file are in place (' + Object.keys(files).length + ' files). ' +
      'The game reads them as it goes.');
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
