// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a page whole.
#include "report/page_file.h"

#include <cstring>

#include "platform/record_file.h"

namespace report {

std::string write_file_whole(const std::string& path, std::string_view bytes) {
  const int error = recfile::put_whole(path.c_str(), bytes, recfile::Placing::replace, nullptr);
  return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace report
