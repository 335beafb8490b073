// SPDX-License-Identifier: GPL-3.0-or-later
// The hall-of-fame files on disk.
//
// - A table is read and written only as a regular file of its own: never
//   through a link, never from a pipe; a read-only file is never written.
// - Loading makes no file, nor does a score before its name is typed: a table
//   is made only when one is written.
// - A table is written to a new file beside it, flushed and renamed over the
//   old one. The writer holds an exclusive lock on the table it read, which
//   holds across the rename (recfile::lock_record), so a second writer waits,
//   then reads the new table and ranks its own entry into that.
// - Where the folder takes no new file or refuses the rename (a read-only
//   folder, a sticky class folder where the table is another child's), a
//   table that may be written is written over in place under the lock.
#include "records/fame_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/record_file.h"

namespace {

constexpr std::size_t kTableBytes = 270;
// Tries to make a table that another program makes at every try this many times.
constexpr int kCreateAttempts = 100;

// The first 270 bytes of the open file (fewer when it is shorter).
std::string read_table_bytes(int fd) {
  std::string bytes(kTableBytes, '\0');
  std::size_t done = 0;
  while (done < kTableBytes) {
    const ssize_t n = ::pread(fd, bytes.data() + done, kTableBytes - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

// Writes the table over the locked file from offset 0 and cuts it to the
// table's length; 0 or the errno.
int write_in_place(int fd, const std::string& bytes) {
  if (::lseek(fd, 0, SEEK_SET) != 0 || !recfile::write_all(fd, bytes.data(), bytes.size())) return errno;
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (::fsync(fd) != 0 && errno != EINVAL) return errno;
  return 0;
}

// Rewrites the table held locked in `fd` by what `update` makes of it; 0 or the errno.
int update_locked(int fd, const char* file, const FameUpdate& update) {
  const std::optional<std::string> next = update(read_table_bytes(fd));
  if (!next) return 0;
  struct stat like {};
  if (::fstat(fd, &like) != 0) return errno;
  const int error = recfile::put_whole(file, *next, recfile::Placing::replace, &like);
  if (error != EACCES && error != EPERM) return error;
  return write_in_place(fd, *next);
}

}  // namespace

FameFile read_fame_file(const char* file, std::string* bytes) {
  bytes->clear();
  // Opened for reading only (the page stores every file closed after writing).
  const int fd = recfile::open_record(file, O_RDONLY);
  if (fd < 0) return errno == ENOENT && recfile::folder_takes_new_files(file) ? FameFile::absent : FameFile::refused;
  // A table written over in place is read whole, before or after.
  while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
  }
  *bytes = read_table_bytes(fd);
  // The file opened is a regular one, not a link: access() looks at it.
  const bool writable = recfile::may_write(fd) && ::access(file, W_OK) == 0;
  ::close(fd);
  return writable ? FameFile::writable : FameFile::refused;
}

int update_fame_file(const char* file, const FameUpdate& update) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const int fd = recfile::lock_record(file);
    if (fd >= 0) {
      const int error = update_locked(fd, file, update);
      ::close(fd);
      return error;
    }
    if (errno != ENOENT) return errno;
    const std::optional<std::string> made = update(std::string());
    if (!made) return 0;
    const int error = recfile::put_whole(file, *made, recfile::Placing::create, nullptr);
    // Another program made the table meanwhile: the entry goes into that one.
    if (error != EEXIST) return error;
  }
  return EAGAIN;
}
