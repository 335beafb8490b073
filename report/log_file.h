// The report's files: the practice log read as a stream from a regular file,
// and a page written whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "report/practice_csv.h"

namespace report {

// What became of reading a log file.
enum class LogFile { read, missing, directory, not_a_file, unreadable, read_error };

// Reads the log at `path` into `log`, a piece at a time; only a regular file
// is read (a link, a pipe or a device is refused at once), and a line longer than
// kMaxLineBytes is skipped without being held.
LogFile read_log_file(const std::string& path, PracticeLog* log);
// Writes `bytes` to `path` through a new file made exclusively beside it,
// flushed to disk and renamed over it, so that a reader sees the old page or
// the new one, and no existing file or link is ever written through. Returns
// "" or the reason.
std::string write_file_whole(const std::string& path, std::string_view bytes);

}  // namespace report
