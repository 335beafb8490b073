// SPDX-License-Identifier: GPL-3.0-or-later
// The record files under attack and under faults, on a real file system in
// a temporary folder: files that would trap the program or turn its writes
// against another file, a disk that fills up, kills at every step of a
// table's write and at random moments, and games finishing at the same
// moment. No record is ever lost or cut, no other file is touched, and the
// program never waits for ever.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/conio.h"
#include "platform/record_file.h"
#include "records/practice_log.h"
#include "records/records.h"
#include "records/records_not_kept.h"
#include "state/record.h"
#include "tests/records/support.h"
#include "tests/support/fixture.h"
#include "tests/support/small_disk.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using rec::Place;
using test::RunResult;

namespace {

// A setting of a stress test: the environment variable's value, else `ci`.
int setting(const char* name, int ci) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : ci;
}

// The hidden new-table files left in the current folder (by a kill).
int stale_new_files() {
  int n = 0;
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().filename().string().rfind(".hallfame.", 0) == 0) ++n;
  return n;
}

// Whether a line told about records not kept (since the last look) holds `text`.
bool told_about(const std::string& text) {
  const std::vector<std::string> told = take_records_not_kept();
  return std::any_of(told.begin(), told.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class RecordFilesTest : public test::ProgramTest {
 public:
  RecordFilesTest() { take_records_not_kept(); }
  GameRecord& record() { return g; }
  // Sets an addition game of the range 0-9 with `right` of five right.
  void game(std::int16_t right = 5) {
    g.settings.operation = Operation::add;
    g.settings.range = 10;
    g.score.right_answers = right;
    g.settings.problem_count = 5;
  }
  // Ranks `score` with the name `name` typed on the honor roll; false when
  // the honor roll did not take the name (it was not shown).
  bool rank(std::int16_t score, const char* name) {
    game();
    host.type(name);
    host.keys({kw::enter, kw::enter});
    const RunResult r = test::run([&] { rank_new_score(g, score); });
    const bool shown = host.script_left() == 0;
    // Keys the honor roll did not take are read here, so the next ranking starts afresh.
    while (host.script_left() > 0) test::run([] { con::getch(); });
    return r.end == RunResult::End::returned && shown;
  }
};

// ---- Files that would trap the program or turn its writes against another file ----

// What stands in the place of a record file.
struct HostileKind {
  const char* what;
  std::function<void(const std::string&)> make;  // makes it at the name
  std::function<bool(const std::string&)> still_there;
};

const Bytes kOutside = {'a', 'n', 'o', 't', 'h', 'e', 'r', ' ', 'f', 'i', 'l', 'e'};

const HostileKind kHostileKinds[] = {
    {"a link to a file outside the folder", [](const std::string& n) { fs::create_symlink("../outside", n); },
     [](const std::string& n) { return fs::is_symlink(n); }},
    {"a link into a missing folder", [](const std::string& n) { fs::create_symlink("../missing/" + n, n); },
     [](const std::string& n) { return fs::is_symlink(n); }},
    {"a pipe", [](const std::string& n) { mkfifo(n.c_str(), 0644); },
     [](const std::string& n) { return fs::is_fifo(n); }},
    {"a directory", [](const std::string& n) { fs::create_directory(n); },
     [](const std::string& n) { return fs::is_directory(n); }},
};

TEST_F(RecordFilesTest, LinksPipesAndDirectoriesAreNeitherFollowedNorWaitedOnNorWritten) {
  const std::string records[] = {"setup.dat", "hallfame.a09", "practice.csv"};
  for (const HostileKind& kind : kHostileKinds) {
    for (const std::string& record : records) {
      SCOPED_TRACE(record + " as " + kind.what);
      test::TempDir outer;
      test::write_file("outside", kOutside);
      fs::create_directory("folder");
      fs::current_path("folder");
      kind.make(record);
      // A wait on a pipe would hang here for ever: the alarm ends the test instead.
      alarm(30);
      new_run();
      g.settings.speaker_on = 1;
      load_settings(g);
      EXPECT_EQ(g.settings.speaker_on, 1);
      g.settings.speaker_on = 0;
      save_settings(g);
      game();
      load_hall_of_fame(g);
      EXPECT_EQ(rec::memory(g.fame), rec::ten({}));
      if (record == "hallfame.a09") {
        EXPECT_FALSE(rank(40, "X")) << "no honor roll for a table that cannot be kept";
        write_fresh_hall_of_fame(g, "hallfame.a09");
      }
      if (record == "practice.csv") {
        EXPECT_FALSE(append_practice_line("practice.csv", "z"));
      }
      alarm(0);
      EXPECT_TRUE(kind.still_there(record));
      EXPECT_EQ(test::read_file("../outside"), kOutside);
      EXPECT_FALSE(fs::exists("../missing"));
      EXPECT_EQ(stale_new_files(), 0);
      EXPECT_EQ(test::open_files(), files_at_start);
      fs::current_path(outer.path());
    }
  }
}

TEST_F(RecordFilesTest, ReadOnlyFilesAreReadAndNeverWrittenByAnyone) {
  // No write bit: left as they are, for root too (a rename would replace
  // any file of a folder it may write, so the program looks at the bits).
  const Bytes table = rec::bytes_of(rec::numbered({30, 20, 10}));
  test::write_file("setup.dat", {0, 7});
  test::write_file("hallfame.a09", table);
  const std::string log = "started\r\nx\r\n";
  test::write_file("practice.csv", Bytes(log.begin(), log.end()));
  for (const char* f : {"setup.dat", "hallfame.a09", "practice.csv"}) chmod(f, 0444);
  g.settings.speaker_on = 1;
  load_settings(g);
  EXPECT_EQ(g.settings.speaker_on, 0) << "a read-only switch is still read";
  g.settings.speaker_on = 1;
  save_settings(g);
  game();
  load_hall_of_fame(g);
  EXPECT_EQ(rec::memory(g.fame), rec::numbered({30, 20, 10})) << "a read-only table is still shown";
  EXPECT_FALSE(rank(40, "X")) << "no honor roll for a table that cannot be kept";
  write_fresh_hall_of_fame(g, "hallfame.a09");
  EXPECT_FALSE(append_practice_line("practice.csv", "z"));
  EXPECT_EQ(test::read_file("setup.dat"), (Bytes{0, 7}));
  EXPECT_EQ(test::read_file("hallfame.a09"), table);
  EXPECT_EQ(test::read_file("practice.csv"), Bytes(log.begin(), log.end()));
  EXPECT_EQ(stale_new_files(), 0);
}

// ---- A full disk ----

// One record on a disk that fills up.
struct FullDiskCase {
  const char* what;
  std::function<void()> before;  // the files there before the disk fills
  rlim_t limit;                  // where no small disk can be mounted: how far a file may grow
  std::function<void(RecordFilesTest&)> when_full;
  std::function<void(RecordFilesTest&)> with_room;  // the same again once there is room
};

const Bytes kTable = rec::bytes_of(rec::numbered({50, 40, 30, 20, 10}));
// A log that leaves 20 bytes free in its last page of a small disk.
const std::string kLog = [] {
  std::string log = "started,card\r\n";
  while (log.size() < 4096 - 20 - 8) log += "1,2,3,4\r\n";
  log.resize(4096 - 20 - 2, '5');
  return log + "\r\n";
}();
const std::string kLine(70, 'L');

const FullDiskCase kFullDiskCases[] = {
    {"a ranking into a table that is there", [] { test::write_file("hallfame.a09", kTable); }, 100,
     [](RecordFilesTest& t) {
       EXPECT_TRUE(t.rank(35, "FULL")) << "the screens are as ever";
       EXPECT_EQ(test::read_file("hallfame.a09"), kTable) << "the old table, whole";
       EXPECT_TRUE(told_about("\"FULL\" (35 points) could not be written to hallfame.a09"));
     },
     [](RecordFilesTest& t) {
       EXPECT_TRUE(t.rank(35, "ROOM"));
       EXPECT_EQ(rec::places_of(test::read_file("hallfame.a09"))[2], (Place{35, 5, 5, "ROOM"}));
     }},
    {"a first ranking, no table yet", [] {}, 100,
     [](RecordFilesTest& t) {
       EXPECT_TRUE(t.rank(35, "FULL")) << "the screens are as ever";
       EXPECT_FALSE(test::file_exists("hallfame.a09")) << "no table, not an empty or a cut one";
       EXPECT_TRUE(told_about("\"FULL\" (35 points) could not be written to hallfame.a09"));
     },
     [](RecordFilesTest& t) {
       EXPECT_TRUE(t.rank(35, "ROOM"));
       EXPECT_EQ(test::read_file("hallfame.a09"), rec::bytes_of({{35, 5, 5, "ROOM"}}));
     }},
    {"a reset", [] { test::write_file("hallfame.a09", kTable); }, 100,
     [](RecordFilesTest& t) {
       write_fresh_hall_of_fame(t.record(), "hallfame.a09");
       EXPECT_EQ(test::read_file("hallfame.a09"), kTable);
       EXPECT_TRUE(told_about("hallfame.a09 could not be started afresh"));
     },
     [](RecordFilesTest& t) {
       write_fresh_hall_of_fame(t.record(), "hallfame.a09");
       EXPECT_EQ(test::read_file("hallfame.a09"), rec::bytes_of({}));
     }},
    {"a card of the practice log", [] { test::write_file("practice.csv", Bytes(kLog.begin(), kLog.end())); },
     kLog.size() + 20,
     [](RecordFilesTest&) {
       EXPECT_FALSE(append_practice_line("practice.csv", kLine));
       EXPECT_EQ(test::read_file("practice.csv"), Bytes(kLog.begin(), kLog.end()))
           << "the part of the line that went in is taken back";
       EXPECT_TRUE(told_about("cards of the practice log could not be written to practice.csv"));
     },
     [](RecordFilesTest&) {
       EXPECT_TRUE(append_practice_line("practice.csv", kLine));
       const std::string whole = kLog + kLine + "\r\n";
       EXPECT_EQ(test::read_file("practice.csv"), Bytes(whole.begin(), whole.end()));
     }},
    {"the speaker switch, no file yet", [] {}, 0,
     [](RecordFilesTest& t) {
       load_settings(t.record());
       EXPECT_FALSE(test::file_exists("setup.dat")) << "no empty file";
     },
     [](RecordFilesTest& t) {
       load_settings(t.record());
       EXPECT_EQ(test::read_file("setup.dat"), Bytes{1});
     }},
};

TEST_F(RecordFilesTest, AFullDiskLeavesEveryRecordWholeAndSaysWhatWasNotKept) {
  for (const FullDiskCase& c : kFullDiskCases) {
    SCOPED_TRACE(c.what);
    test::SmallDisk disk(64 * 1024);
    new_run();
    c.before();
    if (disk.ok()) {
      disk.fill();
      c.when_full(*this);
      disk.free_up();
    } else {
      const test::FileSizeLimit limit(c.limit);
      c.when_full(*this);
    }
    EXPECT_EQ(stale_new_files(), 0);
    c.with_room(*this);
    EXPECT_EQ(stale_new_files(), 0);
    EXPECT_EQ(test::open_files(), files_at_start);
  }
  if (!test::SmallDisk(4096).ok()) GTEST_SKIP() << "no small disk could be mounted: file-size limits stood in";
}

// ---- Kills ----

recfile::WriteStep kill_at{};

// Runs `body` in a child process and returns its wait status.
int in_child(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return status;
}

TEST_F(RecordFilesTest, AKillAtEveryStepOfATablesWriteLeavesTheOldTableOrTheNewOne) {
  const recfile::WriteStep steps[] = {recfile::WriteStep::temp_made, recfile::WriteStep::temp_written,
                                      recfile::WriteStep::temp_flushed, recfile::WriteStep::placed,
                                      recfile::WriteStep::folder_flushed};
  for (const bool table_there : {true, false}) {
    for (const recfile::WriteStep step : steps) {
      SCOPED_TRACE(std::string(table_there ? "a table there" : "no table yet") + ", killed after step " +
                   std::to_string(static_cast<int>(step)));
      test::TempDir case_dir;
      if (table_there) test::write_file("hallfame.a09", kTable);
      kill_at = step;
      const int status = in_child([&] {
        recfile::set_write_step_hook([](recfile::WriteStep s) {
          if (s == kill_at) raise(SIGKILL);
        });
        rank(35, "KILL");
      });
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      const bool placed = step >= recfile::WriteStep::placed;
      auto with_entry = rec::numbered({50, 40, 30, 20, 10});
      with_entry.insert(with_entry.begin() + 2, Place{35, 5, 5, "KILL"});
      with_entry.resize(10);
      const Bytes fresh_with_entry = rec::bytes_of({{35, 5, 5, "KILL"}});
      if (placed) {
        EXPECT_EQ(test::read_file("hallfame.a09"), table_there ? rec::bytes_of(with_entry) : fresh_with_entry);
      } else if (table_there) {
        EXPECT_EQ(test::read_file("hallfame.a09"), kTable);
      } else {
        EXPECT_FALSE(test::file_exists("hallfame.a09"));
      }
      EXPECT_EQ(stale_new_files(), placed ? 0 : 1) << "only a kill before the rename leaves its new file";
      // A stale new file does no harm: the next ranking writes the table.
      ASSERT_TRUE(rank(60, "NEXT"));
      EXPECT_EQ(rec::places_of(test::read_file("hallfame.a09"))[0], (Place{60, 5, 5, "NEXT"}));
    }
  }
}

// The ranking the kill storm's child makes: one more point than the table's
// first place, named after its points.
std::int16_t storm_top(const Bytes& table) { return table.size() < 270 ? 0 : rec::places_of(table)[0].points; }

// Checks that a table the storm left is the one its rankings make: the
// first places named after their points, one point apart.
void expect_storm_table(const Bytes& table) {
  if (table.empty()) return;
  ASSERT_EQ(table.size(), 270u);
  const std::vector<Place> places = rec::places_of(table);
  const int top = places[0].points;
  for (int i = 0; i < 10; ++i) {
    const int points = top - i;
    if (points <= 0) {
      EXPECT_EQ(places[static_cast<std::size_t>(i)], Place{}) << "place " << i;
    } else {
      EXPECT_EQ(places[static_cast<std::size_t>(i)],
                (Place{static_cast<std::int16_t>(points), 5, 5, "S" + std::to_string(points)}))
          << "place " << i;
    }
  }
}

TEST_F(RecordFilesTest, AStormOfKillsAtRandomMomentsNeverLosesOrCutsATable) {
  // SW_KILL_STORM_RUNS: kills (CI 40; by hand 2000 or more).
  const int runs = setting("SW_KILL_STORM_RUNS", 40);
  std::mt19937 rng(20270115);
  int top = 0, stale_kills = 0;
  for (int run = 0; run < runs; ++run) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        const std::int16_t next = static_cast<std::int16_t>(storm_top(test::read_file("hallfame.a09")) + 1);
        rank(next, ("S" + std::to_string(next)).c_str());
      }
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 15000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const Bytes table = test::read_file("hallfame.a09");
    SCOPED_TRACE("kill " + std::to_string(run));
    ASSERT_NO_FATAL_FAILURE(expect_storm_table(table));
    ASSERT_GE(storm_top(table), top) << "a table went back";
    top = storm_top(table);
    stale_kills += stale_new_files();
    for (const auto& e : fs::directory_iterator("."))
      if (e.path().filename().string().rfind(".hallfame.", 0) == 0) fs::remove(e.path());
  }
  std::printf("kill storm: %d kills, %d rankings kept, %d kills left a new file behind\n", runs, top, stale_kills);
  ASSERT_TRUE(rank(static_cast<std::int16_t>(top + 1), ("S" + std::to_string(top + 1)).c_str()));
  expect_storm_table(test::read_file("hallfame.a09"));
}

// ---- Games finishing at the same moment ----

TEST_F(RecordFilesTest, GamesFinishingAtTheSameMomentKeepEveryEntry) {
  // SW_FAME_SOAK_ROUNDS: rounds of four games each (CI 10; by hand 500).
  const int rounds = setting("SW_FAME_SOAK_ROUNDS", 10);
  constexpr int kWriters = 4;
  std::vector<Place> all;
  for (int round = 0; round < rounds; ++round) {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
      const auto score = static_cast<std::int16_t>(100 + round * kWriters + w);
      const std::string name = "R" + std::to_string(round) + "W" + std::to_string(w);
      all.push_back({score, 5, 5, name});
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(go[1]);
        char c = 0;
        if (read(go[0], &c, 1) != 0) _exit(3);  // all start when the pipe closes
        _exit(rank(score, name.c_str()) ? 0 : 2);
      }
      children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    for (const pid_t child : children) {
      int status = -1;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // The table: the ten best entries of every game so far.
    std::vector<Place> best = all;
    std::sort(best.begin(), best.end(), [](const Place& a, const Place& b) { return a.points > b.points; });
    best.resize(std::min<std::size_t>(best.size(), 10));
    ASSERT_EQ(rec::places_of(test::read_file("hallfame.a09")), rec::ten(best)) << "round " << round;
    EXPECT_EQ(stale_new_files(), 0);
  }
}

}  // namespace
