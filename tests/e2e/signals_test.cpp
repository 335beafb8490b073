// SPDX-License-Identifier: GPL-3.0-or-later
// Exit and crash signals at several moments of a run: during a pause (the
// title's animation, a card growing), in a menu, during the name entry of the
// honor roll. Each gives the terminal back as it was, ends the program with
// the status of its signal, and leaves every record already on disk as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "tests/e2e/journey.h"
#include "tests/support/fixture.h"

namespace e2e {
namespace {

// Where in the run the signal comes.
enum class Moment {
  title_animation,    // the title's boxes growing: a plain pause
  held_notice,        // the same, held by a terminal too small for the game
  main_menu,          // "Do You Need Instructions?": a menu waiting for a key
  setup_menu,         // the set-up panel's operation menu
  card_growing,       // the first card unrolling onto the cloth: a plain pause
  name_entry,         // the honor roll's name field, half a name typed
  second_name_entry,  // the same in a second game, after a first game's record was written
  congratulations     // the name "BO" entered: CONGRATULATIONS! and FAME flashing
};

struct SignalCase {
  const char* name;
  Moment moment;
  int signo;
  bool typed;  // the terminal's interrupt character rather than kill
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(Moment m, std::ostream* os) {
  static const char* const names[] = {"title animation", "held notice", "main menu",         "set-up menu",
                                      "card growing",    "name entry",  "second name entry", "congratulations"};
  *os << names[static_cast<int>(m)];
}

// A hall-of-fame table of addition 10-99 as an earlier game left it: three
// places taken, the bytes behind each name's terminator not zero, so that a
// rewrite of the same table would show.
std::vector<unsigned char> earlier_table() {
  std::vector<unsigned char> t(270, 0);
  const struct {
    int points, right, problems;
    const char* name;
  } places[3] = {{45, 9, 10, "GRANDMA"}, {30, 5, 5, "TOM"}, {10, 3, 5, "ANNA"}};
  for (int i = 0; i < 10; ++i) {
    const int points = i < 3 ? places[i].points : 0;
    const int right = i < 3 ? places[i].right : 0;
    const int problems = i < 3 ? places[i].problems : 0;
    t[2 * i] = static_cast<unsigned char>(points);
    t[20 + 2 * i] = static_cast<unsigned char>(right);
    t[40 + 2 * i] = static_cast<unsigned char>(problems);
    const std::string name = i < 3 ? places[i].name : "  ";
    unsigned char* slot = &t[60 + 21 * i];
    for (std::size_t k = 0; k < 21; ++k) slot[k] = static_cast<unsigned char>(0xA0 + k);
    for (std::size_t k = 0; k < name.size(); ++k) slot[k] = static_cast<unsigned char>(name[k]);
    slot[name.size()] = 0;
  }
  return t;
}

// Every file of the current directory with its bytes.
std::map<std::string, std::vector<unsigned char>> directory_files() {
  std::map<std::string, std::vector<unsigned char>> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
    const std::string name = entry.path().filename().string();
    files[name] = file_bytes(name);
  }
  return files;
}

// Place that a score takes in a table (an empty or missing file holds ten
// places of 0 points): below every place with as many points or more.
int place_for(const std::vector<unsigned char>& table, int score) {
  const auto points = [&](int place) {
    const auto at = 2 * static_cast<std::size_t>(place);
    return at + 1 < table.size() ? le16(table, at) : 0;
  };
  int place = 0;
  while (place < 10 && points(place) >= score) ++place;
  return place;
}

// Runs the program in the current directory up to `moment`.
void reach(Session& s, Moment moment) {
  ASSERT_NO_FATAL_FAILURE(pass_notice(s));
  if (moment == Moment::title_animation) {
    // The boxes have begun to grow: the title is pausing between their steps.
    ASSERT_TRUE(s.wait([&] { return s.bg(36, 5) == 2 && s.bg(44, 14) == 4; })) << "the growing boxes" << s.dump();
    return;
  }
  if (moment == Moment::held_notice) {
    ASSERT_TRUE(s.wait([&] { return s.bg(36, 5) == 2 && s.bg(44, 14) == 4; })) << "the growing boxes" << s.dump();
    s.term().resize(60, 20);
    ASSERT_TRUE(s.settle([&] { return s.shows("Please make this window larger:"); }, kDrawnMs))
        << "the notice" << s.dump();
    return;
  }
  ASSERT_NO_FATAL_FAILURE(pass_title(s));
  if (moment == Moment::main_menu) {
    ASSERT_NO_FATAL_FAILURE(reach_main_menu(s));
    return;
  }
  ASSERT_NO_FATAL_FAILURE(start_game_from_main_menu(s));
  if (moment == Moment::setup_menu) {
    ASSERT_TRUE(s.settle([&] { return s.at(12, 4, "Add       +") && s.at(12, 5, "Subtract  -"); }, kDrawnMs))
        << "the operation menu" << s.dump();
    return;
  }
  if (moment == Moment::card_growing) {
    ASSERT_NO_FATAL_FAILURE(run_setup_panel(s, SetupChoice{}));
    // The first scoreboard comes with the card's first growth step.
    ASSERT_TRUE(s.wait([&] { return s.text(9, 25, 10) == "Left to Go" && !s.cursor_shown(); }))
        << "the first card growing" << s.dump();
    return;
  }
  Tally tally;
  if (moment == Moment::second_name_entry) {
    // A first game, ranked and named, then " More, more! ".
    ASSERT_NO_FATAL_FAILURE(play_five_card_game(s, SetupChoice{}, tally));
    ASSERT_NO_FATAL_FAILURE(run_honor_roll(s, tally, place_for(file_bytes("hallfame.a99"), tally.score), "ALICE"));
    ASSERT_NO_FATAL_FAILURE(choose_on_end_of_game(s, 0));
  }
  const std::vector<unsigned char> table = file_bytes("hallfame.a99");
  ASSERT_NO_FATAL_FAILURE(play_five_card_game(s, SetupChoice{}, tally));
  ASSERT_NO_FATAL_FAILURE(reach_name_entry(s, place_for(table, tally.score)));
  s.keys("BO");
  ASSERT_TRUE(s.wait([&] { return s.at(35, 22, "BO"); })) << "half a name typed" << s.dump();
  if (moment != Moment::congratulations) return;
  s.keys(kEnter);
  ASSERT_TRUE(s.wait([&] { return s.shows("CONGRATULATIONS!"); })) << "the celebration" << s.dump();
}

// Whether a hall-of-fame table holds a place named `name`.
bool holds_name(const std::vector<unsigned char>& table, const std::string& name) {
  for (std::size_t slot = 60; slot + 21 <= table.size(); slot += 21)
    if (std::string(reinterpret_cast<const char*>(&table[slot])) == name) return true;
  return false;
}

class ExitSignals : public ::testing::TestWithParam<std::tuple<Binary, SignalCase>> {};

TEST_P(ExitSignals, RestoreTheTerminalEndWithTheSignalsStatusAndKeepTheRecords) {
  const auto& [binary, c] = GetParam();
  test::TempDir dir;
  if (c.moment != Moment::second_name_entry) {
    test::write_file("setup.dat", {0});
    test::write_file("hallfame.a99", earlier_table());
  }
  Session s(binary);
  const termios before = s.term().modes();
  s.start();
  ASSERT_NO_FATAL_FAILURE(reach(s, c.moment));
  // What is on disk now must survive the signal byte for byte.
  const auto records = directory_files();
  ASSERT_FALSE(records.empty());
  if (c.typed) {
    s.keys(kCtrlC);
  } else {
    s.term().kill(c.signo);
  }
  const int status = s.finish();
  ASSERT_NE(status, -1) << "the program did not end" << s.dump();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + c.signo);
  expect_terminal_restored(s, before);
  EXPECT_EQ(directory_files(), records) << "a record changed, vanished or appeared";
}

const SignalCase kSignalCases[] = {
    {"SIGINT_title_animation", Moment::title_animation, SIGINT, false},
    {"CtrlC_title_animation", Moment::title_animation, SIGINT, true},
    {"SIGTERM_title_animation", Moment::title_animation, SIGTERM, false},
    {"SIGHUP_held_notice", Moment::held_notice, SIGHUP, false},
    {"CtrlC_held_notice", Moment::held_notice, SIGINT, true},
    {"SIGHUP_main_menu", Moment::main_menu, SIGHUP, false},
    {"SIGTERM_main_menu", Moment::main_menu, SIGTERM, false},
    {"CtrlC_setup_menu", Moment::setup_menu, SIGINT, true},
    {"SIGTERM_card_growing", Moment::card_growing, SIGTERM, false},
    {"SIGHUP_card_growing", Moment::card_growing, SIGHUP, false},
    {"SIGTERM_name_entry", Moment::name_entry, SIGTERM, false},
    {"CtrlC_second_name_entry", Moment::second_name_entry, SIGINT, true},
};

INSTANTIATE_TEST_SUITE_P(Moments, ExitSignals,
                         ::testing::Combine(::testing::Values(Binary::shirewise, Binary::shirewise_evt),
                                            ::testing::ValuesIn(kSignalCases)),
                         [](const auto& param_info) {
                           return std::string(binary_name(std::get<0>(param_info.param))) + "_" +
                                  std::get<1>(param_info.param).name;
                         });

class CrashSignal : public ::testing::TestWithParam<std::tuple<Binary, Moment>> {};

TEST_P(CrashSignal, SegvRestoresTheTerminalAndKillsTheProgram) {
  const auto& [binary, moment] = GetParam();
  test::TempDir dir;
  test::write_file("setup.dat", {0});
  test::write_file("hallfame.a99", earlier_table());
  // No core file in the directory whatever the machine's settings.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  Session s(binary);
  const termios before = s.term().modes();
  s.start();
  ASSERT_NO_FATAL_FAILURE(reach(s, moment));
  const auto records = directory_files();
  s.term().kill(SIGSEGV);
  const int status = s.finish();
  ASSERT_NE(status, -1) << "the program did not end" << s.dump();
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  expect_terminal_restored(s, before);
  EXPECT_EQ(directory_files(), records);
}

INSTANTIATE_TEST_SUITE_P(Moments, CrashSignal,
                         ::testing::Combine(::testing::Values(Binary::shirewise, Binary::shirewise_evt),
                                            ::testing::Values(Moment::main_menu, Moment::card_growing)),
                         [](const auto& param_info) {
                           return std::string(binary_name(std::get<0>(param_info.param))) +
                                  (std::get<1>(param_info.param) == Moment::main_menu ? "_main_menu" : "_card_growing");
                         });

class HangUp : public ::testing::TestWithParam<std::tuple<Binary, Moment>> {};

// The terminal going away under the program (its window closed) ends it
// promptly, and what was on disk stays as it was.
TEST_P(HangUp, TheTerminalGoingAwayEndsTheProgramAndKeepsTheRecords) {
  const auto& [binary, moment] = GetParam();
  test::TempDir dir;
  test::write_file("setup.dat", {0});
  test::write_file("hallfame.a99", earlier_table());
  Session s(binary);
  s.start();
  ASSERT_NO_FATAL_FAILURE(reach(s, moment));
  const auto records = directory_files();
  if (ioctl(s.term().slave_fd(), TIOCVHANGUP) != 0) GTEST_SKIP() << "no right to hang up a terminal here";
  const int status = s.finish();
  ASSERT_NE(status, -1) << "the program did not end after the hang-up";
  const bool by_hangup =
      (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP);
  EXPECT_TRUE(by_hangup) << "status " << status;
  EXPECT_EQ(directory_files(), records);
  // At the celebration the name just entered is on disk already.
  if (moment == Moment::congratulations) {
    EXPECT_TRUE(holds_name(file_bytes("hallfame.a99"), "BO"));
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, HangUp,
                         ::testing::Combine(::testing::Values(Binary::shirewise, Binary::shirewise_evt),
                                            ::testing::Values(Moment::title_animation, Moment::name_entry,
                                                              Moment::congratulations)),
                         [](const auto& param_info) {
                           const Moment m = std::get<1>(param_info.param);
                           return std::string(binary_name(std::get<0>(param_info.param))) +
                                  (m == Moment::title_animation ? "_title_animation"
                                   : m == Moment::name_entry    ? "_name_entry"
                                                                : "_congratulations");
                         });

}  // namespace
}  // namespace e2e
