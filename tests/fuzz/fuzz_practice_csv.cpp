// libFuzzer target for the practice log reader: any bytes are read, worked
// out and written as a page without a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "report/practice_csv.h"
#include "report/practice_stats.h"
#include "report/report_html.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const report::PracticeLog log =
      report::read_practice_log(std::string_view(reinterpret_cast<const char*>(data), size));
  const report::Figures figures = report::work_out(log);
  const std::string page = report::report_html(figures);
  if (page.empty()) __builtin_trap();
  return 0;
}
