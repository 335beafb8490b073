// SPDX-License-Identifier: GPL-3.0-or-later
// A report page written whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace report {

// Writes `bytes` to `path` through a new file made exclusively beside it,
// flushed to disk and renamed over it, so that a reader sees the old page or
// the new one, and no existing file or link is ever written through. Returns
// "" or the reason.
std::string write_file_whole(const std::string& path, std::string_view bytes);

}  // namespace report
