// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log read from its file: a piece at a time, and only from a
// regular file.
#pragma once

#include <cstddef>
#include <string>

#include "practice/log_reader.h"

namespace practice {

// What became of reading a log file.
enum class LogFile { read, missing, directory, not_a_file, unreadable, read_error };

// Reads the log at `path` into `log`, a piece at a time; only a regular file
// is read (a link, a pipe or a device is refused at once), and a line longer than
// kMaxLineBytes is skipped without being held. With `tail_bytes`, a longer
// file is read only from its first line (the header) and its last lines,
// those that begin within its last `tail_bytes` bytes.
LogFile read_log_file(const std::string& path, PracticeLog* log, std::size_t tail_bytes = 0);

}  // namespace practice
