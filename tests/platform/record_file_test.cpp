// SPDX-License-Identifier: GPL-3.0-or-later
// Record files on a real file system: what the opener refuses, how a file is
// replaced whole, and the lock that holds across a replacement.
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/small_disk.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// The names in the current folder, sorted.
std::vector<std::string> names_here() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What stands at "rec" when a case opens it.
struct HostileCase {
  const char* what;
  std::function<void()> make;
  int errno_wanted;
};

// The file outside the folder that a link points at.
const Bytes kOutside = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};

TEST(RecordFile, NoLinkIsFollowedNoPipeWaitedOnOnlyARegularFileIsUsed) {
  test::TempDir outer;
  test::write_file("outside", kOutside);
  fs::create_directory("folder");
  fs::current_path("folder");
  const HostileCase cases[] = {
      {"a link to a file outside", [] { fs::create_symlink("../outside", "rec"); }, ELOOP},
      {"a link into a missing folder", [] { fs::create_symlink("../missing/rec", "rec"); }, ELOOP},
      {"a pipe nobody writes or reads", [] { ASSERT_EQ(mkfifo("rec", 0644), 0); }, EINVAL},
      {"a directory", [] { fs::create_directory("rec"); }, EISDIR},
  };
  const int modes[] = {O_RDONLY, O_WRONLY, O_RDWR, O_RDWR | O_CREAT, O_WRONLY | O_APPEND | O_CREAT};
  for (const HostileCase& c : cases) {
    for (const int flags : modes) {
      SCOPED_TRACE(std::string(c.what) + ", flags " + std::to_string(flags));
      c.make();
      const auto start = std::chrono::steady_clock::now();
      errno = 0;
      const int fd = recfile::open_record("rec", flags);
      const int error = errno;
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "it waited";
      EXPECT_EQ(fd, -1);
      if (fd >= 0) close(fd);
      // A pipe opened for writing alone has no reader: refused at the open.
      if (c.errno_wanted == EINVAL && (flags & O_ACCMODE) == O_WRONLY) {
        EXPECT_TRUE(error == ENXIO || error == EINVAL) << error;
      } else if (c.errno_wanted == EISDIR) {
        EXPECT_EQ(error, EISDIR);
      } else {
        EXPECT_EQ(error, c.errno_wanted);
      }
      EXPECT_EQ(test::read_file("../outside"), kOutside);
      EXPECT_FALSE(fs::exists("../missing")) << "nothing made through the link";
      fs::remove_all("rec");
    }
  }
  // A regular file opens, and O_CREAT makes one.
  const int made = recfile::open_record("rec", O_RDWR | O_CREAT);
  ASSERT_GE(made, 0);
  EXPECT_TRUE(recfile::may_write(made));
  close(made);
  chmod("rec", 0444);
  const int read_only = recfile::open_record("rec", O_RDONLY);
  ASSERT_GE(read_only, 0);
  EXPECT_FALSE(recfile::may_write(read_only)) << "no write bit: not written, by root either";
  close(read_only);
}

TEST(RecordFile, AReplacementIsWholeAndTakesTheOldFilesPermissionsAndGroup) {
  test::TempDir dir;
  // A new file: 0666 less the umask, as open makes one.
  const mode_t mask = umask(022);
  ASSERT_EQ(recfile::put_whole("table", "first", recfile::Placing::replace, nullptr), 0);
  EXPECT_EQ(test::read_file("table"), (Bytes{'f', 'i', 'r', 's', 't'}));
  struct stat st {};
  ASSERT_EQ(stat("table", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // The replacement takes the permissions (and group, and as root the owner) of the file it replaces.
  ASSERT_EQ(chmod("table", 0660), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown("table", 65534, 65534), 0);
  }
  struct stat before {};
  ASSERT_EQ(stat("table", &before), 0);
  ASSERT_EQ(recfile::put_whole("table", "second, longer", recfile::Placing::replace, &before), 0);
  struct stat after {};
  ASSERT_EQ(stat("table", &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "a new file";
  EXPECT_EQ(after.st_mode & 0777, 0660u);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (geteuid() == 0) {
    EXPECT_EQ(after.st_uid, before.st_uid);
  }
  EXPECT_EQ(test::read_file("table").size(), 14u);
  EXPECT_EQ(names_here(), std::vector<std::string>{"table"}) << "no new file left beside it";

  // A link in the file's place is replaced itself, never written through.
  test::write_file("outside", kOutside);
  fs::remove("table");
  fs::create_symlink("outside", "table");
  ASSERT_EQ(recfile::put_whole("table", "third", recfile::Placing::replace, nullptr), 0);
  EXPECT_FALSE(fs::is_symlink("table"));
  EXPECT_EQ(test::read_file("outside"), kOutside);

  // Placing::create makes a file only where none is, a link counting as one.
  EXPECT_EQ(recfile::put_whole("table", "fourth", recfile::Placing::create, nullptr), EEXIST);
  EXPECT_EQ(test::read_file("table").size(), 5u);
  fs::create_symlink("outside", "linked");
  EXPECT_EQ(recfile::put_whole("linked", "fifth", recfile::Placing::create, nullptr), EEXIST);
  EXPECT_EQ(test::read_file("outside"), kOutside);
  ASSERT_EQ(recfile::put_whole("new", "sixth", recfile::Placing::create, nullptr), 0);
  EXPECT_EQ(test::read_file("new").size(), 5u);
  EXPECT_EQ(names_here(), (std::vector<std::string>{"linked", "new", "outside", "table"}));
  umask(mask);
}

// The steps one put_whole went through, in order.
std::vector<recfile::WriteStep> steps_seen;

TEST(RecordFile, AFailedWriteLeavesTheOldFileAndNothingBeside) {
  test::TempDir dir;
  test::write_file("table", kOutside);
  recfile::set_write_step_hook([](recfile::WriteStep s) { steps_seen.push_back(s); });
  {
    // The disk takes three bytes of the new file.
    const test::FileSizeLimit limit(3);
    EXPECT_EQ(recfile::put_whole("table", "a new table", recfile::Placing::replace, nullptr), EFBIG);
    EXPECT_EQ(recfile::put_whole("other", "a new table", recfile::Placing::create, nullptr), EFBIG);
  }
  EXPECT_EQ(test::read_file("table"), kOutside);
  EXPECT_EQ(names_here(), std::vector<std::string>{"table"});
  EXPECT_EQ(steps_seen,
            (std::vector<recfile::WriteStep>{recfile::WriteStep::temp_made, recfile::WriteStep::temp_made}));

  // A folder that takes no new file: EACCES, and the file as it was.
  if (geteuid() != 0) {
    chmod(".", 0555);
    EXPECT_EQ(recfile::put_whole("table", "new", recfile::Placing::replace, nullptr), EACCES);
    EXPECT_FALSE(recfile::folder_takes_new_files("table"));
    chmod(".", 0755);
  }
  EXPECT_TRUE(recfile::folder_takes_new_files("table"));

  // A write that succeeds goes through every step in order.
  steps_seen.clear();
  ASSERT_EQ(recfile::put_whole("table", "new", recfile::Placing::replace, nullptr), 0);
  EXPECT_EQ(steps_seen,
            (std::vector<recfile::WriteStep>{recfile::WriteStep::temp_made, recfile::WriteStep::temp_written,
                                             recfile::WriteStep::temp_flushed, recfile::WriteStep::placed,
                                             recfile::WriteStep::folder_flushed}));
  recfile::set_write_step_hook(nullptr);
}

// Replaces "table" by a new file while holding its lock, for `hold_ms`; a
// child process. The pipe says when the lock is held.
pid_t replace_while_locked(const std::string& bytes, int hold_ms) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    const int fd = recfile::lock_record("table");
    if (fd < 0) _exit(2);
    const char one = 1;
    if (write(ready[1], &one, 1) != 1) _exit(3);
    usleep(static_cast<useconds_t>(hold_ms) * 1000);
    struct stat like {};
    fstat(fd, &like);
    if (recfile::put_whole("table", bytes, recfile::Placing::replace, &like) != 0) _exit(4);
    _exit(0);  // the lock goes with the process
  }
  char one = 0;
  if (read(ready[0], &one, 1) != 1) return -1;
  close(ready[0]);
  close(ready[1]);
  return child;
}

TEST(RecordFile, TheLockHoldsAcrossAReplacement) {
  test::TempDir dir;
  test::write_file("table", {'o', 'l', 'd'});
  const pid_t child = replace_while_locked("new", 200);
  ASSERT_GT(child, 0);
  // This lock waits for the child's, on the file it replaced: it must end on the new one.
  const int fd = recfile::lock_record("table");
  ASSERT_GE(fd, 0);
  char held[8] = {};
  EXPECT_EQ(pread(fd, held, sizeof held, 0), 3);
  EXPECT_EQ(std::string(held), "new") << "locked the file that was replaced";
  close(fd);
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  // No file: ENOENT, nothing made. A read-only file: EACCES.
  fs::remove("table");
  EXPECT_EQ(recfile::lock_record("table"), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(fs::exists("table"));
  test::write_file("table", {'r'});
  chmod("table", 0444);
  EXPECT_EQ(recfile::lock_record("table"), -1);
  EXPECT_EQ(errno, EACCES);
}

}  // namespace
