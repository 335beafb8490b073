// SPDX-License-Identifier: GPL-3.0-or-later
// Record files opened without following links or waiting on pipes, and files
// replaced whole through a new file beside them.
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace recfile {

namespace {

// Tries to lock a file replaced at every try this many times before giving up.
constexpr int kLockAttempts = 1000;

void (*write_step_hook)(WriteStep) = nullptr;

// Tells the test hook that `step` is done.
void reached(WriteStep step) {
  if (write_step_hook != nullptr) write_step_hook(step);
}

// The folder part of `path` with its slash ("" for a name in the current folder).
std::string folder_prefix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder of `path`, as a path of its own.
std::string folder_of(const std::string& path) {
  const std::string prefix = folder_prefix(path);
  if (prefix.empty()) return ".";
  return prefix.size() == 1 ? prefix : prefix.substr(0, prefix.size() - 1);
}

// Whether `fd` is the file that `path` names now (itself, not through a link).
bool still_at(int fd, const char* path) {
  struct stat open_file {};
  struct stat named {};
  if (::fstat(fd, &open_file) != 0 || ::fstatat(AT_FDCWD, path, &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// Makes a new file named `prefix` and six letters, exclusively (never a file
// or link that is there already), as open makes a file: 0666 less the umask.
// Returns the descriptor and sets `name`, or -1 with errno.
int make_new_file(const std::string& prefix, std::string* name) {
  static std::uint64_t counter = 0;
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t state = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                        (static_cast<std::uint64_t>(::getpid()) << 40);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // splitmix64: a fresh name at every try, in every process.
    std::uint64_t bits = (state += 0x9E3779B97F4A7C15ULL + ++counter);
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ULL;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBULL;
    bits ^= bits >> 31;
    *name = prefix;
    for (int i = 0; i < 6; ++i, bits /= 62) name->push_back(kLetters[bits % 62]);
    const int fd = ::open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the new file the permissions and group of `like` (nothing when null).
void take_permissions(int fd, const struct stat* like) {
  if (like == nullptr) return;
  // Another user's file keeps its group where this user may give it (a class
  // folder's group); the system administrator keeps its owner as well.
  const uid_t owner = ::geteuid() == 0 ? like->st_uid : static_cast<uid_t>(-1);
  if (::fchown(fd, owner, like->st_gid) != 0) {
    // A group this user is not in: the new file keeps the user's own.
  }
  if (::fchmod(fd, like->st_mode & 0777) != 0) return;
}

// Flushes the file to disk; a file system that cannot (EINVAL) has nothing to flush.
int flush(int fd) {
  if (::fsync(fd) == 0 || errno == EINVAL) return 0;
  return errno;
}

// Flushes the folder's list of names to disk, so that a rename in it lasts.
void flush_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  flush(fd);
  ::close(fd);
}

// Puts the written file `temp` in place of `path`; 0 or the errno.
int place(const std::string& temp, const char* path, Placing placing) {
  if (placing == Placing::replace) return ::rename(temp.c_str(), path) == 0 ? 0 : errno;
  // A hard link is made only where no file is: two programs making the same
  // file at once cannot both succeed.
  if (::link(temp.c_str(), path) == 0) {
    ::unlink(temp.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
#ifdef RENAME_NOREPLACE
  // A file system without hard links (FAT, some network shares, the page's
  // files): a rename that refuses to replace, where the system has one, else
  // a plain rename.
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path, RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
#endif
  return ::rename(temp.c_str(), path) == 0 ? 0 : errno;
}

}  // namespace

int open_record(const char* path, int flags, mode_t mode) {
  // O_NONBLOCK: opening a pipe must not wait for the other end.
  const int fd = ::open(path, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool may_write(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && (st.st_mode & 0222) != 0;
}

bool write_all(int fd, const void* bytes, std::size_t n) {
  const auto* at = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t wrote = ::write(fd, at + done, n - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return false;
    if (wrote == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

bool folder_takes_new_files(const char* path) { return ::access(folder_of(path).c_str(), W_OK | X_OK) == 0; }

int lock_record(const char* path) {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    const int fd = open_record(path, O_RDWR);
    if (fd < 0) return -1;
    if (!may_write(fd)) {
      ::close(fd);
      errno = EACCES;
      return -1;
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Replaced while this program waited: the lock is on the old file.
    if (still_at(fd, path)) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

int put_whole(const char* path, std::string_view bytes, Placing placing, const struct stat* like) {
  const std::string target(path);
  const std::string base = target.substr(folder_prefix(target).size());
  // A hidden name of its own, made exclusively (never a file or link that is
  // there already); one left by a kill is never read and harms nothing.
  std::string temp;
  const int fd = make_new_file(folder_prefix(target) + "." + base + ".", &temp);
  if (fd < 0) return errno;
  reached(WriteStep::temp_made);
  take_permissions(fd, like);
  int error = 0;
  if (!write_all(fd, bytes.data(), bytes.size())) error = errno;
  if (error == 0) reached(WriteStep::temp_written);
  if (error == 0) error = flush(fd);
  if (error == 0) reached(WriteStep::temp_flushed);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = place(temp, path, placing);
  if (error != 0) {
    ::unlink(temp.c_str());
    return error;
  }
  reached(WriteStep::placed);
  flush_folder(folder_of(target));
  reached(WriteStep::folder_flushed);
  return 0;
}

void set_write_step_hook(void (*hook)(WriteStep)) { write_step_hook = hook; }

}  // namespace recfile
