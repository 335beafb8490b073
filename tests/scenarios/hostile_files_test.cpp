// SPDX-License-Identifier: GPL-3.0-or-later
// Record files that fight back: a read-only directory, a file system that
// takes no bytes, directories where the files should be, a file that turns
// into a directory while the program runs, files of odd lengths and random
// contents. The program plays on, shows nothing but its own screens, ends
// with exit code 0, and a file it can write is sound after the next ranking.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "records/records_not_kept.h"
#include "screens/screens.h"
#include "state/record.h"
#include "tests/scenarios/program_player.h"
#include "tests/scenarios/records_check.h"
#include "tests/support/fixture.h"

namespace fs = std::filesystem;
using scenario::AnswerHost;
using scenario::on_screen;

namespace {

using Bytes = std::vector<unsigned char>;

// How one run of the program went.
struct Outcome {
  int exit_code = -1;
  std::string escaped;  // what ended the run when it was not the exit path
  bool honor_roll = false, end_screen = false;
};

// Runs the whole program once: a game of five problems answered right (in
// the range `range`, Down presses on the range menu), the honor roll with
// `name` when one is expected (nullptr: none), and the way out. `at_name`
// runs once while the honor roll waits for the name.
Outcome play_game(GameRecord& g, host::HeadlessHost& h, const char* name, int range = 0,
                  const std::function<void()>& at_name = {}) {
  g = GameRecord{};
  test::start_new_run();
  AnswerHost answers(g, h);
  Outcome out;
  bool named = false;
  answers.on_wait = [&](bool key_wait) {
    if (on_screen("HONOR * ROLL")) out.honor_roll = true;
    if (on_screen("Want to quit now....")) out.end_screen = true;
    if (key_wait && !named && on_screen("YOUR NAME:")) {
      named = true;
      if (at_name) at_name();
    }
  };
  scenario::Setup setup;
  setup.range = range;
  scenario::script_into_game(h, setup);
  scenario::script_after_game(h, name);
  scenario::script_quit(h);
  const test::RunResult r = test::run([&] { out.exit_code = run_program(g); });
  if (r.end == test::RunResult::End::script_exhausted) out.escaped = "the script ran out";
  return out;
}

// Checks a run that went all the way to the exit path.
void expect_clean_exit(const Outcome& out, bool honor_roll) {
  EXPECT_EQ(out.escaped, "");
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_TRUE(out.end_screen) << "the end-of-game screen never came";
  EXPECT_EQ(out.honor_roll, honor_roll);
}

// Random bytes; with `rankable`, the tenth place's points negative, so that any
// positive score earns a place.
Bytes random_bytes(std::size_t n, std::uint32_t seed, bool rankable) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& c : b) c = static_cast<unsigned char>(rng());
  if (rankable && n >= 20) b[19] |= 0x80;
  return b;
}

// Sets the file-size limit of the process for as long as it lives, with the
// signal for a write past the limit ignored (the write fails instead).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

// The places a file of `bytes` holds, as far as the file says for certain:
// integers past the end keep their fresh values, name slots past the end keep
// the fresh name. `sure[i]` tells whether the name of place i is certain
// (a whole slot with a terminator, or no slot at all).
scenario::Table certain_table(const Bytes& bytes, std::vector<bool>* sure) {
  scenario::Table t = scenario::fresh_table();
  sure->assign(scenario::kPlaces, true);
  for (std::size_t i = 0; i < 10; ++i) {
    if (bytes.size() >= 2 * i + 2) t[i].points = scenario::le16(bytes, 2 * i);
    if (bytes.size() >= 20 + 2 * i + 2) t[i].rights = scenario::le16(bytes, 20 + 2 * i);
    if (bytes.size() >= 40 + 2 * i + 2) t[i].problems = scenario::le16(bytes, 40 + 2 * i);
  }
  // The integers are read in file order; one past the end stops the reading.
  bool ended = false;
  for (int col = 0; col < 3; ++col)
    for (std::size_t i = 0; i < 10; ++i) {
      const std::size_t at = 20 * static_cast<std::size_t>(col) + 2 * i;
      if (bytes.size() < at + 2) ended = true;
      if (!ended) continue;
      if (col == 0) t[i].points = 0;
      if (col == 1) t[i].rights = 0;
      if (col == 2) t[i].problems = 0;
    }
  for (std::size_t i = 0; i < 10; ++i) {
    const std::size_t slot = 60 + i * scenario::kSlot;
    if (bytes.size() <= slot) continue;  // nothing of the slot: the fresh name
    std::string text;
    bool terminated = false;
    for (std::size_t k = 0; k < scenario::kSlot && slot + k < bytes.size(); ++k) {
      if (bytes[slot + k] == 0) {
        terminated = true;
        break;
      }
      text.push_back(static_cast<char>(bytes[slot + k]));
    }
    if (terminated) {
      t[i].name = text;
    } else {
      (*sure)[i] = false;
    }
  }
  return t;
}

// Checks that `file` holds the table of `before` with the new entry ranked in
// at its place, sound: 270 bytes (what stood behind a table is not kept),
// every name terminated.
void expect_ranked(const std::string& file, const Bytes& before, std::int16_t score, std::int16_t right,
                   std::int16_t problems, const std::string& typed) {
  const Bytes after = test::read_file(file);
  ASSERT_EQ(after.size(), scenario::kHallBytes);
  EXPECT_EQ(scenario::hall_bytes_fault(after, false), "");
  std::vector<bool> sure;
  const scenario::Table old = certain_table(before, &sure);
  const scenario::Table now = scenario::parse_table(after);
  int place = 0;
  while (place < scenario::kPlaces && old[static_cast<std::size_t>(place)].points >= score) ++place;
  ASSERT_LT(place, scenario::kPlaces) << "the score earned no place";
  const auto p = static_cast<std::size_t>(place);
  EXPECT_EQ(now[p].points, score);
  EXPECT_EQ(now[p].rights, right);
  EXPECT_EQ(now[p].problems, problems);
  EXPECT_EQ(now[p].name, typed);
  for (std::size_t i = 0; i < 10; ++i) {
    if (i == p) continue;
    const std::size_t from = i < p ? i : i - 1;
    SCOPED_TRACE("place " + std::to_string(i));
    EXPECT_EQ(now[i].points, old[from].points);
    EXPECT_EQ(now[i].rights, old[from].rights);
    EXPECT_EQ(now[i].problems, old[from].problems);
    if (sure[from]) {
      EXPECT_EQ(now[i].name, old[from].name);
    } else {
      EXPECT_LE(now[i].name.size(), 20U);
    }
  }
}

// Whether a line told about records not kept (since the last look) holds `text`.
bool told_about(const std::string& text) {
  const std::vector<std::string> told = take_records_not_kept();
  return std::any_of(told.begin(), told.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class HostileFilesTest : public test::ProgramTest {};

TEST_F(HostileFilesTest, ReadOnlyDirectoryPlaysOnFromMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only directory";
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
  // Nothing can be created: no settings file, no hall of fame, no honor roll.
  expect_clean_exit(play_game(g, host, nullptr), false);
  EXPECT_TRUE(fs::is_empty(".")) << "a file appeared in a read-only directory";
  fs::permissions(".", fs::perms::owner_all);

  // Files that are there stay writable in a read-only directory.
  test::write_file("setup.dat", {1});
  test::write_file("hallfame.a09", {});
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
  expect_clean_exit(play_game(g, host, "RO"), true);
  fs::permissions(".", fs::perms::owner_all);
  expect_ranked("hallfame.a09", {}, g.score.points, g.score.right_answers, 5, "RO");
  EXPECT_EQ(test::read_file("setup.dat"), Bytes{1});
}

TEST_F(HostileFilesTest, ReadOnlyFilesAreLeftAsTheyAre) {
  // No write bit: left alone by root too.
  test::write_file("setup.dat", {0});
  test::write_file("hallfame.a09", Bytes(scenario::kHallBytes, 0));
  fs::permissions("setup.dat", fs::perms::owner_read);
  fs::permissions("hallfame.a09", fs::perms::owner_read);
  expect_clean_exit(play_game(g, host, nullptr), false);
  EXPECT_EQ(g.settings.speaker_on, 0) << "a read-only settings file is still read";
  EXPECT_EQ(test::read_file("hallfame.a09"), Bytes(scenario::kHallBytes, 0));
}

TEST_F(HostileFilesTest, AFileSystemThatTakesNoBytes) {
  // Files can be created but not one byte written (a full disk, a quota):
  // works as root too.
  {
    FileSizeLimit none(0);
    expect_clean_exit(play_game(g, host, "NOBYTES"), true);
  }
  // Nothing is left that could not be written whole: no table, no empty file.
  for (const std::string& file : scenario::hall_files()) EXPECT_FALSE(test::file_exists(file)) << file;
  EXPECT_EQ(scenario::setup_fault(), "");
  EXPECT_EQ(scenario::stray_files(), "");

  // An existing table is not touched when nothing can be written.
  test::write_file("hallfame.a09", Bytes(scenario::kHallBytes, 0));
  {
    FileSizeLimit none(0);
    expect_clean_exit(play_game(g, host, "NOBYTES"), true);
  }
  EXPECT_EQ(test::read_file("hallfame.a09"), Bytes(scenario::kHallBytes, 0));

  // Once bytes can be written again, the next ranking writes a sound table.
  test::write_file("hallfame.a09", {});
  expect_clean_exit(play_game(g, host, "BACK"), true);
  expect_ranked("hallfame.a09", {}, g.score.points, g.score.right_answers, 5, "BACK");
}

TEST_F(HostileFilesTest, DirectoriesWhereTheFilesShouldBe) {
  fs::create_directory("setup.dat");
  for (const std::string& file : scenario::hall_files()) fs::create_directory(file);
  new_run();
  AnswerHost answers(g, host);
  bool review_fresh = false, reset_asked = false;
  int end_screens = 0;
  answers.on_wait = [&](bool key_wait) {
    if (!key_wait) return;
    if (on_screen("Hit 'D' for menu")) review_fresh = review_fresh || on_screen(" 0/ 0    0");
    if (on_screen("Sure ?")) reset_asked = true;
    if (on_screen("Want to quit now....")) ++end_screens;
  };
  // A game: nothing can be ranked into a directory, so no honor roll.
  scenario::script_into_game(host);
  scenario::script_after_game(host, nullptr);
  // "  Main Menu! ", "No, Let's Go", "Review Scores", 'd', "All  Above", "  Yes   ", a key.
  host.keys({kw::down, kw::enter, kw::down, kw::enter, kw::down, kw::down, kw::enter});
  host.key(kw::ch('d'));
  host.keys({kw::down, kw::down, kw::down, kw::down, kw::enter, kw::down, kw::enter, kw::enter});
  // "No, Let's Go", the speaker entry twice, then Esc to the end-of-game screen.
  host.keys({kw::down, kw::enter, kw::down, kw::down, kw::down, kw::enter});
  host.keys({kw::down, kw::down, kw::down, kw::enter, kw::esc});
  scenario::script_quit(host);
  int code = -1;
  const test::RunResult r = test::run([&] { code = run_program(g); });
  EXPECT_EQ(r.end, test::RunResult::End::returned);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(review_fresh) << "the review shows fresh places for tables it cannot read";
  EXPECT_TRUE(reset_asked);
  EXPECT_GE(end_screens, 2);
  EXPECT_EQ(answers.cards.size(), 5U);
  EXPECT_TRUE(fs::is_directory("setup.dat"));
  for (const std::string& file : scenario::hall_files()) EXPECT_TRUE(fs::is_directory(file)) << file;
}

TEST_F(HostileFilesTest, AFileTurnsIntoADirectoryWhileTheHonorRollIsUp) {
  expect_clean_exit(play_game(g, host, "FIRST"), true);
  const Bytes first = test::read_file("hallfame.a09");
  ASSERT_EQ(first.size(), scenario::kHallBytes);

  // While the player types a name, the table becomes a directory: the entry
  // cannot be stored, and the program goes on.
  expect_clean_exit(play_game(g, host, "SECOND", 0,
                              [] {
                                fs::rename("hallfame.a09", "kept.a09");
                                fs::create_directory("hallfame.a09");
                              }),
                    true);
  EXPECT_TRUE(fs::is_directory("hallfame.a09"));

  // The directory goes away and the old table comes back; the next game ranks into it.
  fs::remove("hallfame.a09");
  fs::rename("kept.a09", "hallfame.a09");
  expect_clean_exit(play_game(g, host, "THIRD"), true);
  expect_ranked("hallfame.a09", first, g.score.points, g.score.right_answers, 5, "THIRD");

  // A table removed while the name is typed is written afresh with the entry.
  expect_clean_exit(play_game(g, host, "FOURTH", 0, [] { fs::remove("hallfame.a09"); }), true);
  expect_ranked("hallfame.a09", {}, g.score.points, g.score.right_answers, 5, "FOURTH");
}

TEST_F(HostileFilesTest, AFileReplacedByGarbageWhileTheHonorRollIsUp) {
  expect_clean_exit(play_game(g, host, "FIRST"), true);
  const Bytes garbage = random_bytes(150, 99, true);
  expect_clean_exit(play_game(g, host, "SECOND", 0, [&] { test::write_file("hallfame.a09", garbage); }), true);
  // The entry is ranked into the table as the file holds it when it is written.
  expect_ranked("hallfame.a09", garbage, g.score.points, g.score.right_answers, 5, "SECOND");
}

TEST_F(HostileFilesTest, OddLengthsAndRandomContentsEndUpSoundAfterARanking) {
  const std::size_t lengths[] = {1,  2,  3,  19,  20,  21,  39,  40,  41,  59,  60,  61,
                                 62, 80, 81, 100, 200, 249, 268, 269, 270, 271, 300, 1024};
  for (const std::size_t length : lengths) {
    for (const bool terminated : {false, true}) {
      SCOPED_TRACE("length " + std::to_string(length) + (terminated ? ", names terminated" : ", random names"));
      test::TempDir case_dir;
      Bytes before = random_bytes(length, static_cast<std::uint32_t>(length * 2 + terminated), true);
      if (terminated)
        for (std::size_t slot = 60; slot + 12 < before.size(); slot += scenario::kSlot) before[slot + 12] = 0;
      test::write_file("hallfame.a19", before);
      const Outcome out = play_game(g, host, "ODD", 1);
      expect_clean_exit(out, true);
      expect_ranked("hallfame.a19", before, g.score.points, g.score.right_answers, 5, "ODD");
    }
  }
}

TEST_F(HostileFilesTest, OddSettingsFilesKeepTheirTailAndLearnTheSwitch) {
  for (const std::size_t length : {1, 2, 7, 300}) {
    SCOPED_TRACE("length " + std::to_string(length));
    test::TempDir case_dir;
    Bytes before = random_bytes(length, static_cast<std::uint32_t>(length), false);
    before[0] = 0xA5;
    test::write_file("setup.dat", before);
    new_run();
    AnswerHost answers(g, host);
    // "No, Let's Go", the speaker entry (on: a first byte other than 0 counts as on), Esc, the way out.
    host.keys({kw::enter, kw::enter, kw::down, kw::enter, kw::down, kw::down, kw::down, kw::enter, kw::esc});
    scenario::script_quit(host);
    int code = -1;
    EXPECT_EQ(test::run([&] { code = run_program(g); }).end, test::RunResult::End::returned);
    EXPECT_EQ(code, 0);
    const Bytes after = test::read_file("setup.dat");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], 0);
    EXPECT_TRUE(std::equal(before.begin() + 1, before.end(), after.begin() + 1)) << "the tail changed";
  }
}

TEST_F(HostileFilesTest, AWriteCutShortByAFullDiskIsRepairedByTheNextRanking) {
  // The disk takes only 100 bytes of the first table: the program plays on,
  // and no part of a table is left (a table is put in place only whole).
  take_records_not_kept();
  {
    FileSizeLimit hundred(100);
    expect_clean_exit(play_game(g, host, "SHORT"), true);
  }
  const Bytes cut = test::read_file("hallfame.a09");
  EXPECT_LE(cut.size(), 100U);
  EXPECT_FALSE(test::file_exists("hallfame.a09"));
  EXPECT_EQ(scenario::stray_files(), "");
  EXPECT_TRUE(told_about("\"SHORT\"")) << "the name lost is told";
  // With room again, the next ranking writes the whole table over it.
  expect_clean_exit(play_game(g, host, "ROOM"), true);
  expect_ranked("hallfame.a09", cut, g.score.points, g.score.right_answers, 5, "ROOM");
  // A table that is there stays as it was when the next one cannot be written whole.
  const Bytes room = test::read_file("hallfame.a09");
  {
    FileSizeLimit hundred(100);
    expect_clean_exit(play_game(g, host, "SHORT"), true);
  }
  EXPECT_EQ(test::read_file("hallfame.a09"), room);
  EXPECT_EQ(scenario::stray_files(), "");
  EXPECT_TRUE(told_about("\"SHORT\""));
}

}  // namespace
