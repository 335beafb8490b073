// ---- The records as one file of text, which parents keep and bring back ----

// A records file is JSON: { "shirewise-records": 1, "files": { name: base64, ... } }.
const kRecordsMark = 'shirewise-records';

// The text of a records file of files (name -> bytes).
function recordsFileText(files) {
  const encoded = {};
  for (const name of Object.keys(files)) encoded[name] = toBase64(files[name]);
  return JSON.stringify({ 'shirewise-records': 1, files: encoded }, null, 1) + '\n';
}

// The files (name -> bytes) of a records file's text, or null when it is not one.
function readRecordsFile(text) {
  let data;
  try {
    data = JSON.parse(text);
  } catch (e) {
    return null;
  }
  if (!data || data[kRecordsMark] !== 1 || !data.files || typeof data.files !== 'object') {
    return null;
  }
  const files = {};
  for (const name of Object.keys(data.files)) {
    const b64 = data.files[name];
    if (!recordName('/' + name) || typeof b64 !== 'string') return null;
    try {
      files[name] = fromBase64(b64);
    } catch (e) {
      return null;
    }
  }
  return files;
}
