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

// The report's page (UTF-8 bytes of HTML) that r, the report's program,
// writes for the bytes of a practice log, or null when it could not.
function practiceReport(r, log) {
  const at = r._malloc(log.length + 1);
  r.HEAPU8.set(log, at);
  const size = r._sw_practice_report(at, log.length);
  r._free(at);
  if (size < 0) return null;
  const page = r._sw_practice_report_bytes();
  return r.HEAPU8.slice(page, page + size);
}
