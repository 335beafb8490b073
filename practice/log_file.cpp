// Reading the practice log from its file.
#include "practice/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/record_file.h"

namespace practice {

LogFile read_log_file(const std::string& path, PracticeLog* log) {
  // A record file: no link followed, no wait on a pipe, a regular file only.
  const int fd = recfile::open_record(path.c_str(), O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return LogFile::missing;
    if (errno == EISDIR) return LogFile::directory;
    if (errno == ELOOP || errno == EINVAL) return LogFile::not_a_file;
    return LogFile::unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) st.st_size = 0;
  if (st.st_size > 0)
    log->cards.reserve(static_cast<std::size_t>(st.st_size) / 40 + 16);  // pages never touched cost nothing
  LogReader reader(log);
  constexpr std::size_t kChunk = 256 * 1024;
  std::string chunk(kChunk, '\0');
  std::string pending;    // the start of a line that runs on into the next chunk
  bool skipping = false;  // inside a line too long to read
  LogFile outcome = LogFile::read;
  int read_errno = 0;  // the reason of a read error, for the caller's message
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      outcome = LogFile::read_error;
      read_errno = errno;
      break;
    }
    if (n == 0) break;
    std::string_view data(chunk.data(), static_cast<std::size_t>(n));
    while (!data.empty()) {
      const std::size_t end = data.find('\n');
      const std::string_view piece = data.substr(0, end);
      if (skipping) {
        if (end != std::string_view::npos) skipping = false;
      } else if (pending.size() + piece.size() > kMaxLineBytes) {
        pending.clear();
        reader.skip_long_line();
        skipping = end == std::string_view::npos;
      } else if (end == std::string_view::npos) {
        pending.append(piece);
      } else if (pending.empty()) {
        reader.read_line(piece);
      } else {
        pending.append(piece);
        reader.read_line(pending);
        pending.clear();
      }
      if (end == std::string_view::npos) break;
      data.remove_prefix(end + 1);
    }
  }
  // The line read here and close() may set errno: the read's reason is
  // kept from the moment it failed.
  if (!pending.empty()) reader.read_line(pending);
  ::close(fd);
  errno = read_errno;
  return outcome;
}

}  // namespace practice
