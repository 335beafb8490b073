// SPDX-License-Identifier: GPL-3.0-or-later
// Disks that fill up, for the tests of what the records do on a full disk: a
// small file system of its own where the test may mount one (a tmpfs, as
// root), else a file-size limit on the process, which cuts writes short the
// same way. Both are real: the kernel refuses the bytes.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <filesystem>

namespace test {

// A tmpfs of `bytes` mounted on a new temporary folder, the current folder
// while it lives, in a mount namespace of this process's own (so that a test
// that dies leaves no mount behind). ok() tells whether it could be made.
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool ok() const { return mounted_; }
  // Fills the disk with the file "filler" until it takes no byte more.
  void fill();
  // Removes the filler, so the disk has room again.
  void free_up();

 private:
  bool mounted_ = false;
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// A file-size limit on this process while it lives, with the signal for a
// write past it ignored (the write fails instead): no file grows beyond
// `bytes`.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace test
