// Reading the practice log from its file.
#include "practice/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/record_file.h"

namespace practice {
namespace {

constexpr std::size_t kChunk = 256 * 1024;

// Reads the lines of `fd` from where it stands to its end into `reader`; a
// line longer than kMaxLineBytes is skipped without being held, and with
// `skip_first` the first line (the end of one cut by a seek) is skipped
// unread. Returns read_error with the reason in *read_errno when a read fails.
LogFile read_lines(int fd, LogReader* reader, bool skip_first, int* read_errno) {
  std::string chunk(kChunk, '\0');
  std::string pending;         // the start of a line that runs on into the next chunk
  bool skipping = skip_first;  // inside a line not to be read
  LogFile outcome = LogFile::read;
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      outcome = LogFile::read_error;
      *read_errno = errno;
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
        reader->skip_long_line();
        skipping = end == std::string_view::npos;
      } else if (end == std::string_view::npos) {
        pending.append(piece);
      } else if (pending.empty()) {
        reader->read_line(piece);
      } else {
        pending.append(piece);
        reader->read_line(pending);
        pending.clear();
      }
      if (end == std::string_view::npos) break;
      data.remove_prefix(end + 1);
    }
  }
  if (!pending.empty()) reader->read_line(pending);
  return outcome;
}

// Gives the reader the first line of `fd` (the header that names the
// columns), when it is no longer than kMaxLineBytes.
void read_first_line(int fd, LogReader* reader) {
  std::string head(kMaxLineBytes + 1, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (std::memchr(head.data(), '\n', got) != nullptr) break;
  }
  const void* end = std::memchr(head.data(), '\n', got);
  if (end == nullptr) return;
  reader->read_line(
      std::string_view(head.data(), static_cast<std::size_t>(static_cast<const char*>(end) - head.data())));
}

}  // namespace

LogFile read_log_file(const std::string& path, PracticeLog* log, std::size_t tail_bytes) {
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
  LogReader reader(log);
  const bool tail = tail_bytes > 0 && st.st_size > 0 && static_cast<std::size_t>(st.st_size) > tail_bytes;
  if (tail) {
    // The header, then only the last lines: those after a line end within
    // the last tail_bytes + 1 bytes (the byte before them may be the line end).
    read_first_line(fd, &reader);
    if (::lseek(fd, st.st_size - static_cast<off_t>(tail_bytes) - 1, SEEK_SET) < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return LogFile::read_error;
    }
  }
  const std::size_t to_read = tail ? tail_bytes : static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0);
  if (to_read > 0) log->cards.reserve(to_read / 40 + 16);  // pages never touched cost nothing
  int read_errno = 0;                                      // the reason of a read error, for the caller's message
  const LogFile outcome = read_lines(fd, &reader, tail, &read_errno);
  // close() may set errno: the read's reason is kept from the moment it failed.
  ::close(fd);
  errno = read_errno;
  return outcome;
}

}  // namespace practice
