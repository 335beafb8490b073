// libFuzzer target for the practice log reader: any bytes are read, worked
// out and written as a child's page and a class page without a crash, a leak
// or undefined behaviour, and the page from the log's text is the same page.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "practice/figures.h"
#include "practice/log_reader.h"
#include "report/class_page.h"
#include "report/page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const practice::PracticeLog log = practice::read_practice_log(text);
  std::size_t lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  if (log.cards.size() + static_cast<std::size_t>(log.unreadable) > lines + 1) __builtin_trap();
  const practice::Figures figures = practice::work_out(log);
  const std::string page = report::report_html(figures, "Kim");
  if (page.empty() || page != report::page_from_log_text(text, "Kim")) __builtin_trap();
  std::vector<report::ClassRow> rows(1);
  rows[0].name = "Kim";
  rows[0].figures = figures;
  rows[0].figures.last_wrong.clear();
  if (report::class_html(rows).empty()) __builtin_trap();
  return 0;
}
