// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file setup.dat: loading and storing the speaker switch, and
// what a missing, empty, long, odd or unreachable file does.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "records/records.h"
#include "state/record.h"
#include "tests/support/fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The tests put a known value in g.settings.speaker_on, call load_settings or save_settings, then
// check the switch in memory, what is on disk, or both. Starting values are mostly chosen to
// differ from the stored byte, so a call that did nothing would show.
class SettingsTest : public test::ProgramTest {};

TEST_F(SettingsTest, LoadAndStoreOnTheFirstByteOnly) {
  // A load turns any nonzero first byte into 1 in memory but leaves the file as it was: 0x41 gives
  // 1 and stays 0x41. A store changes byte 0 and keeps the length: {1, 0, 7, 8} with the switch at
  // 0 becomes {0, 0, 7, 8}.
  const struct {
    const char* what;
    std::optional<Bytes> file;  // nullopt: no file
    char before;                // speaker_on before the call
    bool save;                  // store the switch (else load it)
    char after;
    Bytes file_after;
  } cases[] = {
      {"first run: created holding the switch", std::nullopt, 1, 0, 1, {1}},
      {"store with no file creates it", std::nullopt, 0, 1, 0, {0}},
      {"empty file loads nothing", Bytes{}, 1, 0, 1, {}},
      {"empty file keeps an off switch", Bytes{}, 0, 0, 0, {}},
      {"store into an empty file", Bytes{}, 0, 1, 0, {0}},
      {"load off", Bytes{0}, 1, 0, 0, {0}},
      {"load on", Bytes{1}, 0, 0, 1, {1}},
      {"store off", Bytes{1}, 0, 1, 0, {0}},
      {"store on", Bytes{0}, 1, 1, 1, {1}},
      {"long file: only the first byte is read", Bytes{0, 1, 7, 8}, 1, 0, 0, {0, 1, 7, 8}},
      {"long file: only the first byte is replaced", Bytes{1, 0, 7, 8}, 0, 1, 0, {0, 0, 7, 8}},
      {"odd byte loads as on and stays", Bytes{0x41}, 0, 0, 1, {0x41}},
      {"odd byte 255 loads as on", Bytes{0xFF, 0}, 0, 0, 1, {0xFF, 0}},
      {"odd byte replaced when the switch is stored", Bytes{0x41, 9}, 0, 1, 0, {0, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one directory, so the previous row's file must go first, or a nullopt row
    // would not start without a file.
    std::filesystem::remove("setup.dat");
    if (c.file) test::write_file("setup.dat", *c.file);
    g.settings.speaker_on = c.before;
    c.save ? save_settings(g) : load_settings(g);
    EXPECT_EQ(g.settings.speaker_on, c.after);
    EXPECT_TRUE(test::file_exists("setup.dat"));
    EXPECT_EQ(test::read_file("setup.dat"), c.file_after);
    // A descriptor left open on any path, the empty file's included, raises this count.
    EXPECT_EQ(test::open_files(), files_at_start);
  }
}

TEST_F(SettingsTest, UnopenableFileLeavesTheSwitchInMemory) {
  // A directory in the file's place can be neither opened nor replaced.
  std::filesystem::create_directory("setup.dat");
  g.settings.speaker_on = 0;
  load_settings(g);
  EXPECT_EQ(g.settings.speaker_on, 0);
  g.settings.speaker_on = 1;
  save_settings(g);
  EXPECT_EQ(g.settings.speaker_on, 1);
  EXPECT_TRUE(std::filesystem::is_directory("setup.dat"));
  EXPECT_EQ(test::open_files(), files_at_start);
}

TEST_F(SettingsTest, WriteProtectedDirectoryLeavesTheSwitchInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  // Mode 0555 still lets names be looked up, so only creating the file is refused.
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  g.settings.speaker_on = 1;
  load_settings(g);
  EXPECT_EQ(g.settings.speaker_on, 1);
  g.settings.speaker_on = 0;
  save_settings(g);
  EXPECT_EQ(g.settings.speaker_on, 0);
  EXPECT_FALSE(test::file_exists("setup.dat"));
  // Write permission comes back so that the directory's contents can be deleted afterwards.
  chmod(dir.path().c_str(), 0755);
}

TEST_F(SettingsTest, ReadOnlyFileIsStillLoadedAndNeverReplaced) {
  // A file without write bits is left alone by root too.
  test::write_file("setup.dat", {0, 3});
  ASSERT_EQ(chmod("setup.dat", 0444), 0);
  g.settings.speaker_on = 1;
  load_settings(g);
  EXPECT_EQ(g.settings.speaker_on, 0);
  // The opposite of the stored 0, so a write would show as {1, 3}.
  g.settings.speaker_on = 1;
  save_settings(g);
  EXPECT_EQ(test::read_file("setup.dat"), (Bytes{0, 3}));
}

}  // namespace
