// The practice report inside the page: the same page `shirewise --report`
// writes, made from the practice log the page keeps, for the parents' corner
// of web/host.js to open. A program of its own (web/build.sh), which the
// page compiles only when a parent asks for the report.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "practice/figures.h"
#include "practice/log_reader.h"
#include "report/page.h"

namespace {

std::string last_report;  // the report made last, for the page to copy; kept until the next one

// The report page for the text of a practice log: the one call into report/.
std::string practice_report_page(std::string_view log_text) {
  const practice::PracticeLog log = practice::read_practice_log(log_text);
  return report::report_html(practice::work_out(log));
}

}  // namespace

extern "C" {

// Makes the report of size bytes of log; returns the report's size in bytes
// (see sw_practice_report_bytes). (Built without exceptions, which keeps
// the report's program small; the reader takes any bytes.)
EMSCRIPTEN_KEEPALIVE int sw_practice_report(const char* log_text, int size) {
  if (size < 0) return -1;
  last_report = practice_report_page(std::string_view(log_text, static_cast<std::size_t>(size)));
  return static_cast<int>(last_report.size());
}

// The bytes of the report made last.
EMSCRIPTEN_KEEPALIVE const char* sw_practice_report_bytes() { return last_report.data(); }
}
