// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the practice log from its file.
#include "practice/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/record_file.h"
#include "practice/log_merge.h"

namespace practice {
namespace {

// A log a spreadsheet saved as UTF-16 text ("Unicode text"), with or
// without its byte-order mark, turned into UTF-8 a piece at a time. A log
// the game writes never holds a zero byte, so zero bytes at every other place
// from the start tell UTF-16 without a mark, and in which byte order.
class Utf16Text {
 public:
  // Looks at the first piece read: takes its byte-order mark off, or tells UTF-16 by its zero bytes.
  void detect(std::string_view* data) {
    const auto byte = [data](std::size_t i) { return static_cast<unsigned char>((*data)[i]); };
    if (data->size() < 2) return;
    if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF)) {
      // FF FE 00 00 is UTF-32's mark: not UTF-16, left to the reader (nothing in it reads).
      if (byte(0) == 0xFF && data->size() >= 4 && byte(2) == 0 && byte(3) == 0) return;
      big_endian_ = byte(0) == 0xFE;
      on_ = true;
      data->remove_prefix(2);
      return;
    }
    if (data->size() >= 4 && byte(0) != 0 && byte(1) == 0 && byte(2) != 0 && byte(3) == 0) on_ = true;
    if (data->size() >= 4 && byte(0) == 0 && byte(1) != 0 && byte(2) == 0 && byte(3) != 0) on_ = big_endian_ = true;
  }
  bool on() const { return on_; }
  // Appends the UTF-8 of the next piece; a byte or a surrogate cut off at its end waits for the next.
  void decode(std::string_view data, std::string* out) {
    for (const char c : data) {
      if (!have_byte_) {
        byte_ = static_cast<unsigned char>(c);
        have_byte_ = true;
        continue;
      }
      have_byte_ = false;
      const unsigned b = static_cast<unsigned char>(c);
      const unsigned unit = big_endian_ ? (byte_ << 8 | b) : (b << 8 | byte_);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (high_ != 0) put(0xFFFD, out);
        high_ = unit;
        continue;
      }
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        put(high_ != 0 ? 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD, out);
        high_ = 0;
        continue;
      }
      if (high_ != 0) put(0xFFFD, out);
      high_ = 0;
      put(unit, out);
    }
  }

 private:
  // Appends a code point in UTF-8.
  static void put(unsigned cp, std::string* out) {
    if (cp < 0x80) {
      out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out->push_back(static_cast<char>(0xC0 | cp >> 6));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | cp >> 12));
      out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | cp >> 18));
      out->push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  bool on_ = false, big_endian_ = false, have_byte_ = false;
  unsigned byte_ = 0, high_ = 0;
};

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
  const auto size = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0);
  const bool tail = tail_bytes > 0 && size > tail_bytes;
  const std::size_t to_read = tail ? tail_bytes : size;
  if (to_read > 0) log->cards.reserve(to_read / 40 + 16);  // pages never touched cost nothing
  LogReader reader(log);
  constexpr std::size_t kChunk = 256 * 1024;
  std::string chunk(kChunk, '\0');
  std::string pending;    // the start of a line that runs on into the next chunk
  bool skipping = false;  // inside a line too long to read (or cut by the seek below)
  // Hands the lines of the next piece of UTF-8 text to the reader.
  auto feed = [&](std::string_view data) {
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
  };
  LogFile outcome = LogFile::read;
  int read_errno = 0;  // the reason of a read error, for the caller's message
  bool first = true;
  Utf16Text utf16;
  std::string decoded;
  if (tail) {
    // The first bytes tell the encoding and hold the header that names the
    // columns; then only the lines after a line end within the last
    // tail_bytes + 1 bytes (the byte before them may be the line end).
    std::string head(2 * kMaxLineBytes + 4, '\0');
    std::size_t got = 0;
    while (got < head.size()) {
      const ssize_t n = ::pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    std::string_view start(head.data(), got);
    utf16.detect(&start);
    std::string text;
    if (utf16.on()) {
      Utf16Text header_decoder = utf16;
      header_decoder.decode(start, &text);
    } else {
      text.assign(start);
    }
    const std::size_t end = text.find('\n');
    if (end != std::string::npos && end <= kMaxLineBytes) reader.read_line(std::string_view(text).substr(0, end));
    off_t from = static_cast<off_t>(size - tail_bytes - 1);
    if (utf16.on()) from &= ~off_t{1};  // on a whole code unit
    if (::lseek(fd, from, SEEK_SET) < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return LogFile::read_error;
    }
    first = false;
    skipping = true;
  }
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
    if (first) {
      first = false;
      utf16.detect(&data);
    }
    if (!utf16.on()) {
      feed(data);
      continue;
    }
    decoded.clear();
    utf16.decode(data, &decoded);
    feed(decoded);
  }
  // The line read here and close() may set errno: the read's reason is
  // kept from the moment it failed.
  if (!pending.empty()) reader.read_line(pending);
  ::close(fd);
  drop_repeated_cards(log);
  errno = read_errno;
  return outcome;
}

}  // namespace practice
