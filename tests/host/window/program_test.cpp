// SPDX-License-Identifier: GPL-3.0-or-later
// The real executable without a terminal: which host it picks, how it says
// that it cannot start, and that closing its window ends it at once with
// every record kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/window/program.h"
#include "tests/host/window/xvfb.h"
#include "tests/support/fixture.h"

namespace {

using wintest::Program;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfb.start(1280, 1024)) GTEST_SKIP() << wintest::kNoXvfb;
    const char* home = std::getenv("HOME");
    base_env = {"DISPLAY=" + xvfb.display(), std::string("HOME=") + (home != nullptr ? home : "/tmp")};
  }
  wintest::Xvfb xvfb;
  test::TempDir dir;
  std::vector<std::string> base_env;
};

TEST_F(ProgramTest, WithoutATerminalItOpensItsWindowWhereThereIsADisplay) {
  Program p({}, base_env);
  EXPECT_NE(wintest::wait_for_window("SHIRE WISE", 10000), 0u) << p.err();
  p.signal(SIGTERM);
  EXPECT_EQ(p.wait_exit(), 128 + SIGTERM);
  EXPECT_EQ(p.err(), "");
}

// Each way it cannot start: exit status 2 and one line saying why on
// stderr; with no terminal to show stderr, the sentence also comes in a
// message box wherever a display can be reached, and the program ends when
// the box is closed.
TEST_F(ProgramTest, WhenItCannotStartItSaysWhyInOneLineAndExitsWith2) {
  struct Case {
    const char* name;
    std::vector<std::string> args, env;
    const char* says;
    bool box;  // a display can be reached: the message box comes
  };
  const Case cases[] = {
      {"no terminal and no display", {}, {"HOME=/tmp"}, "this game needs a terminal", false},
      {"--terminal without a terminal", {"--terminal"}, base_env, "this game needs a terminal", true},
      {"--window, the font missing",
       {"--window"},
       {base_env[0], "SHIREWISE_FONT=/nonexistent/vga.ttf"},
       "the VGA font /nonexistent/vga.ttf is missing or not a font (install the package fonts-pc)",
       true},
      {"--window, the font not a font", {"--window"}, {base_env[0], "SHIREWISE_FONT=/etc/hostname"}, "fonts-pc", true},
      {"--window, no X server there", {"--window"}, {"DISPLAY=:9999"}, "the display :9999 cannot be reached", false},
      {"--window, no display named", {"--window"}, {"HOME=/tmp"}, "no display is named", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Program p(k.args, k.env);
    if (k.box) {
      const unsigned long box = wintest::wait_for_window("SHIRE WISE", 10000);
      ASSERT_NE(box, 0u) << "no message box came";
      int w = 0, h = 0;
      const std::vector<std::uint32_t> image = wintest::window_image(box, w, h);
      EXPECT_FALSE(wintest::game_proportions(w, h)) << "the game's window, not a message box: " << w << "x" << h;
      EXPECT_GT(w, 600) << "a box as wide as its sentence";
      EXPECT_NE(std::count(image.begin(), image.end(), image.front()), static_cast<long>(image.size()))
          << "the box shows something";
      EXPECT_EQ(p.wait_exit(300), -1) << "the box waits to be read";
      ASSERT_TRUE(wintest::close_window(box));
    }
    EXPECT_EQ(p.wait_exit(), 2);
    const std::string err = p.err();
    EXPECT_NE(err.find(k.says), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("shirewise: ", 0), 0u) << err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file made by a program that did not start";
}

// Closing the window ends the program at once, as a hang-up does in the
// terminal, and the records on disk stay exactly as they were.
TEST_F(ProgramTest, ClosingTheWindowEndsItAtOnceAndKeepsTheRecords) {
  std::vector<unsigned char> fame(270, 0);
  fame[0] = 40;    // 40 points,
  fame[20] = 5;    // 5 right,
  fame[40] = 5;    // of 5 problems,
  fame[60] = 'A';  // by "ANN"
  fame[61] = 'N';
  fame[62] = 'N';
  for (int place = 1; place < 10; ++place) fame[60 + 21 * place] = fame[61 + 21 * place] = ' ';
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // typed before the close
  };
  const Case cases[] = {
      {"at the notice screen", {}},
      {"during the title sequence", {"Return"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::write_file("hallfame.a99", fame);
    test::write_file("setup.dat", {0});
    Program p({"--window"}, base_env);
    const unsigned long w = wintest::wait_for_window("SHIRE WISE", 10000);
    ASSERT_NE(w, 0u) << p.err();
    if (!k.keys.empty()) {
      ASSERT_TRUE(wintest::focus_window(w));
      ASSERT_TRUE(wintest::press_keys(k.keys));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(wintest::close_window(w));
    EXPECT_EQ(p.wait_exit(), 128 + SIGHUP);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2)) << "it ends at once";
    EXPECT_EQ(test::read_file("hallfame.a99"), fame);
    EXPECT_EQ(test::read_file("setup.dat"), std::vector<unsigned char>{0});
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2);
  }
}

// A data folder that cannot be made: the sentence on stderr and in a box,
// and once the box is closed the game opens its window all the same.
TEST_F(ProgramTest, ADataFolderThatCannotBeMadeIsSaidInABoxAndTheGameGoesOn) {
  test::write_file("not-a-folder", {'x'});
  Program p({"--data-dir-from-xdg", "--window"},
            {base_env[0], "XDG_DATA_HOME=" + (dir.path() / "not-a-folder").string()});
  const unsigned long box = wintest::wait_for_window("SHIRE WISE", 10000);
  ASSERT_NE(box, 0u) << p.err();
  int w = 0, h = 0;
  wintest::window_image(box, w, h);
  EXPECT_FALSE(wintest::game_proportions(w, h)) << "a message box first: " << w << "x" << h;
  EXPECT_EQ(p.err(), "shirewise: the folder " + (dir.path() / "not-a-folder/shirewise").string() +
                         " cannot be made (Not a directory): the records go to " + dir.path().string() + " instead\n");
  ASSERT_TRUE(wintest::close_window(box));
  unsigned long game = 0;
  for (int i = 0; i < 100 && (game == 0 || game == box); ++i) {
    game = wintest::wait_for_window("SHIRE WISE", 100);
    if (game != 0) wintest::window_image(game, w, h);
    if (!wintest::game_proportions(w, h)) game = 0;
  }
  EXPECT_NE(game, 0u) << "the game's window after the box";
  p.signal(SIGTERM);
  EXPECT_EQ(p.wait_exit(), 128 + SIGTERM);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "setup.dat")) << "the files kept in the current directory";
}

// A data folder that stands but cannot be written: said once, on stderr and
// in a box, with the folder the records go to instead; once the box is
// closed the game opens its window and keeps its files there. Root writes
// in any folder, so root's runs are made as nobody.
TEST_F(ProgramTest, ADataFolderThatCannotBeWrittenIsSaidOnceInABoxWithWhereTheRecordsGo) {
  namespace fs = std::filesystem;
  const bool root = geteuid() == 0;
  const std::vector<std::string> runner =
      root ? std::vector<std::string>{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"}
           : std::vector<std::string>{};
  const fs::perms open_to_all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;
  const fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir.path(), open_to_all);
  if (root) {
    ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
  }
  const fs::path data = dir.path() / "xdg/shirewise";
  fs::create_directories(data);
  fs::permissions(dir.path() / "xdg", open_to_all);
  fs::permissions(data, read_only);
  Program p({"--data-dir-from-xdg", "--window"},
            {base_env[0], "HOME=" + dir.path().string(), "XDG_DATA_HOME=" + (dir.path() / "xdg").string()}, runner);
  const unsigned long box = wintest::wait_for_window("SHIRE WISE", 10000);
  ASSERT_NE(box, 0u) << p.err();
  int w = 0, h = 0;
  wintest::window_image(box, w, h);
  EXPECT_FALSE(wintest::game_proportions(w, h)) << "a message box first: " << w << "x" << h;
  EXPECT_EQ(p.wait_exit(300), -1) << "the box waits to be read";
  ASSERT_TRUE(wintest::close_window(box));
  unsigned long game = 0;
  for (int i = 0; i < 100 && (game == 0 || game == box); ++i) {
    game = wintest::wait_for_window("SHIRE WISE", 100);
    if (game != 0) wintest::window_image(game, w, h);
    if (!wintest::game_proportions(w, h)) game = 0;
  }
  EXPECT_NE(game, 0u) << "the game's window after the box";
  p.signal(SIGTERM);
  EXPECT_EQ(p.wait_exit(), 128 + SIGTERM);
  EXPECT_EQ(p.err(), "shirewise: the folder " + data.string() +
                         " cannot be written (Permission denied): the records go to " + dir.path().string() +
                         " instead\n");
  EXPECT_TRUE(fs::exists(dir.path() / "setup.dat")) << "the files kept where the sentence says";
  EXPECT_TRUE(fs::is_empty(data));
  fs::permissions(data, fs::perms::owner_all);
}

// The desktop launcher's flag: the records go to the data folder, made when
// missing; a relative XDG_DATA_HOME is not used, as the desktop's rules say.
TEST_F(ProgramTest, TheLaunchersFlagKeepsTheRecordsInTheDataFolder) {
  struct Case {
    const char* name;
    std::string xdg;  // XDG_DATA_HOME, "" for unset
    std::filesystem::path folder;
  };
  const std::filesystem::path home = dir.path() / "home";
  const Case cases[] = {
      {"XDG_DATA_HOME unset", "", home / ".local/share/shirewise"},
      {"XDG_DATA_HOME set", (dir.path() / "data").string(), dir.path() / "data/shirewise"},
      {"XDG_DATA_HOME relative", "relative/data", home / ".local/share/shirewise"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::vector<std::string> env = {base_env[0], "HOME=" + home.string()};
    if (!k.xdg.empty()) env.push_back("XDG_DATA_HOME=" + k.xdg);
    Program p({"--data-dir-from-xdg", "--window"}, env);
    ASSERT_NE(wintest::wait_for_window("SHIRE WISE", 10000), 0u) << p.err();
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait_exit(), 128 + SIGTERM);
    EXPECT_TRUE(std::filesystem::exists(k.folder / "setup.dat")) << k.folder;
    EXPECT_EQ(std::filesystem::status(k.folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "setup.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "relative"));
  }
}

}  // namespace
