// SPDX-License-Identifier: GPL-3.0-or-later
// Record files that would trap the game or turn its writes against another
// file, met by the real program in a real terminal: a child plays a game of
// five to the honor roll (or to where it would come) and on to the exit.
// Links to a file outside the folder, pipes, directories, an oversized
// table, read-only files and folder, a full disk: the game never waits for
// ever, ends with exit code 0, writes through no link (the outside file's
// bytes stay as they were), and leaves no file behind that it did not mean to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/journey.h"
#include "tests/scenarios/records_check.h"
#include "tests/support/fixture.h"
#include "tests/support/small_disk.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const Bytes kOutside = {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'c', 'o', 'r', 'd'};
const char* const kRecords[] = {"setup.dat", "hallfame.a99", "practice.csv"};

// A table of addition 10-99 with three places taken.
Bytes three_places() {
  Bytes t(270, 0);
  const struct {
    int points;
    const char* name;
  } places[3] = {{45, "GRANDMA"}, {30, "TOM"}, {10, "ANNA"}};
  for (int i = 0; i < 10; ++i) {
    const std::string name = i < 3 ? places[i].name : "  ";
    t[2 * static_cast<std::size_t>(i)] = static_cast<unsigned char>(i < 3 ? places[i].points : 0);
    t[20 + 2 * static_cast<std::size_t>(i)] = static_cast<unsigned char>(i < 3 ? 5 : 0);
    t[40 + 2 * static_cast<std::size_t>(i)] = static_cast<unsigned char>(i < 3 ? 5 : 0);
    std::copy(name.begin(), name.end(), t.begin() + 60 + 21 * i);
  }
  return t;
}

// The place a score takes in a table: below every place with as many points or more.
int place_for(const Bytes& table, int score) {
  int place = 0;
  while (place < 10 && 2 * place + 1 < static_cast<int>(table.size()) && le16(table, 2 * place) >= score) ++place;
  return place;
}

// One kind of hostile folder.
struct HostileCase {
  const char* name;
  // Makes the records in the current folder; `outside` is the outside file's path.
  std::function<void(const std::string& outside)> make;
  bool honor_roll;                                       // the score earns a place the game can keep
  bool unprivileged;                                     // needs file permissions to hold (skipped as root)
  bool full_disk;                                        // played on a small disk that is full
  std::function<void(const Session&, int score)> check;  // after the exit
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Whether the bytes at `name` are `bytes`.
void expect_bytes(const char* name, const Bytes& bytes) { EXPECT_EQ(file_bytes(name), bytes) << name; }

const HostileCase kCases[] = {
    {"links_to_a_file_outside",
     [](const std::string& outside) {
       for (const char* r : kRecords) fs::create_symlink(outside, r);
     },
     false, false, false,
     [](const Session&, int) {
       for (const char* r : kRecords) EXPECT_TRUE(fs::is_symlink(r)) << r;
     }},
    {"pipes",
     [](const std::string&) {
       for (const char* r : kRecords) mkfifo(r, 0644);
     },
     false, false, false,
     [](const Session&, int) {
       for (const char* r : kRecords) EXPECT_TRUE(fs::is_fifo(r)) << r;
     }},
    {"directories",
     [](const std::string&) {
       for (const char* r : kRecords) fs::create_directory(r);
     },
     false, false, false,
     [](const Session&, int) {
       for (const char* r : kRecords) EXPECT_TRUE(fs::is_directory(r)) << r;
     }},
    {"an_oversized_table",
     [](const std::string&) {
       Bytes table = three_places();
       table.resize(270 + 1000, 0xEE);
       test::write_file("hallfame.a99", table);
     },
     true, false, false,
     [](const Session&, int score) {
       const Bytes after = file_bytes("hallfame.a99");
       ASSERT_EQ(after.size(), 270u) << "written back as the table alone";
       const int place = place_for(three_places(), score);
       EXPECT_EQ(le16(after, 2 * place), score);
       EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[60 + 21 * static_cast<std::size_t>(place)])), "KIM");
     }},
    {"read_only_files",
     [](const std::string&) {
       test::write_file("setup.dat", {0});
       test::write_file("hallfame.a99", three_places());
       test::write_file("practice.csv", {'s', '\r', '\n'});
       for (const char* r : kRecords) chmod(r, 0444);
     },
     false, false, false,
     [](const Session&, int) {
       expect_bytes("setup.dat", {0});
       expect_bytes("hallfame.a99", three_places());
       expect_bytes("practice.csv", {'s', '\r', '\n'});
     }},
    {"a_read_only_folder",
     [](const std::string&) {
       test::write_file("hallfame.a99", three_places());
       chmod(".", 0555);
     },
     true, true, false,
     [](const Session&, int score) {
       // The table is written over in place; nothing else could be made.
       const Bytes after = file_bytes("hallfame.a99");
       ASSERT_EQ(after.size(), 270u);
       EXPECT_EQ(le16(after, 2 * place_for(three_places(), score)), score);
       EXPECT_FALSE(fs::exists("setup.dat"));
       EXPECT_FALSE(fs::exists("practice.csv"));
       chmod(".", 0755);
     }},
    {"a_full_disk", [](const std::string&) {}, true, false, true,
     [](const Session& s, int score) {
       EXPECT_FALSE(fs::exists("hallfame.a99")) << "no table, not an empty one";
       EXPECT_FALSE(fs::exists("setup.dat")) << "no empty settings file";
       // The lost name is told on stderr, after the terminal was given back.
       const std::string& out = s.term().output();
       const std::string told = "the honor roll entry \"KIM\" (" + std::to_string(score) +
                                " points) could not be written to hallfame.a99: No space left on device";
       const std::size_t at = out.find(told);
       ASSERT_NE(at, std::string::npos) << out.substr(out.size() > 600 ? out.size() - 600 : 0);
       const std::size_t screen_given_back = out.rfind("\x1b[?1049l");
       ASSERT_NE(screen_given_back, std::string::npos);
       EXPECT_GT(at, screen_given_back) << "told while the game's screen was up";
       EXPECT_NE(out.find("cards of the practice log could not be written to practice.csv", screen_given_back),
                 std::string::npos);
     }},
};

class HostileFiles : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFiles, PlayedToTheHonorRollAndTheExitNoOtherFileTouched) {
  const HostileCase& c = GetParam();
  if (c.unprivileged && geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  test::TempDir outer;
  const std::string outside = (outer.path() / "outside").string();
  test::write_file("outside", kOutside);
  std::optional<test::SmallDisk> disk;
  if (c.full_disk) {
    disk.emplace(64 * 1024);
    if (!disk->ok()) GTEST_SKIP() << "no small disk can be mounted here";
  } else {
    fs::create_directory("play");
    fs::current_path("play");
  }
  c.make(outside);
  if (disk) disk->fill();

  Session s(Binary::shirewise);
  const termios before = s.term().modes();
  s.start();
  ASSERT_NO_FATAL_FAILURE(open_game(s));
  Tally tally;
  ASSERT_NO_FATAL_FAILURE(play_five_card_game(s, SetupChoice{}, tally));
  const Bytes table = c.name == std::string("an_oversized_table") || c.unprivileged ? three_places() : Bytes{};
  if (c.honor_roll) {
    ASSERT_NO_FATAL_FAILURE(run_honor_roll(s, tally, place_for(table, tally.score), "KIM"));
  }
  ASSERT_NO_FATAL_FAILURE(choose_on_end_of_game(s, 3));
  ASSERT_NO_FATAL_FAILURE(pass_closing(s));
  const int status = s.finish();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expect_terminal_restored(s, before);

  EXPECT_EQ(file_bytes(outside), kOutside) << "the file outside the folder was written through a link";
  EXPECT_EQ(scenario::stray_files({"filler"}), "");
  c.check(s, tally.score);
  if (disk) disk->free_up();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFiles, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e
