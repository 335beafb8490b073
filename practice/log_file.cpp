// The report's files.
#include "practice/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace report {

LogFile read_log_file(const std::string& path, PracticeLog* log) {
  // O_NONBLOCK: opening a pipe must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return LogFile::missing;
    if (errno == EISDIR) return LogFile::directory;
    return LogFile::unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool directory = S_ISDIR(st.st_mode);
    ::close(fd);
    return directory ? LogFile::directory : LogFile::not_a_file;
  }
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

std::string write_file_whole(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = dir + "/." + base + ".XXXXXX";
  // mkstemp opens with O_CREAT | O_EXCL: a file or link of that name is never followed.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return std::strerror(errno);
  // The page is for reading by anyone the umask lets: 0666 less the umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return std::strerror(error);
  }
  return {};
}

}  // namespace report
