// SPDX-License-Identifier: GPL-3.0-or-later
// Disks that fill up.
#include "tests/support/small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace test {

namespace {

// Gives this process a mount namespace of its own, once; false where it may not.
bool own_mount_namespace() {
  // The static runs the lambda on the first call only; later calls get the same answer, a failure
  // included.
  static const bool done = [] {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    // Mounts made from now on stay in this namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return done;
}

}  // namespace

SmallDisk::SmallDisk(std::size_t bytes) : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "shirewise-disk-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return;
  path_ = pattern;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  // Without root, neither the namespace nor the mount is tried; mounted_ stays false, yet the
  // folder still becomes the current one.
  if (::geteuid() == 0 && own_mount_namespace() &&
      ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
    mounted_ = true;
  std::filesystem::current_path(path_);
}

SmallDisk::~SmallDisk() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  // Comes before remove_all, which could not remove the folder while it is a mount point.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  std::filesystem::remove_all(path_, ec);
}

void SmallDisk::fill() {
  const int fd = ::open("filler", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'f');
  // Once a 4096-byte write no longer succeeds, single bytes use up any smaller space left.
  for (std::size_t piece : {std::size_t{4096}, std::size_t{1}})
    while (::write(fd, block.data(), piece) > 0) {
    }
  ::close(fd);
}

void SmallDisk::free_up() { ::unlink("filler"); }

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  ::getrlimit(RLIMIT_FSIZE, &saved_);
  // Set before the limit, so there is no moment when a write past it raises a deadly signal.
  previous_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved_;
  // Lowers the soft limit only; the hard limit stays, so the destructor can raise it again without
  // privilege.
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, previous_);
}

}  // namespace test
