// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game started in a terminal keeps its files: the current folder
// for the program of the build folder; for the installed program (a copy in
// a games folder of its prefix) the desktop's data folder, unless the
// current folder holds its files already or --data-dir names a folder. A
// folder that cannot be made or written is said once, on the terminal
// before the game's screen, with where the files go instead, and the game
// plays on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/session.h"
#include "tests/support/fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Folder permissions do not stop root: root's runs of the program are made
// as nobody, for whom they hold.
bool as_root() { return geteuid() == 0; }

// A folder the program may write in.
void make_writable(const fs::path& folder) {
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  if (as_root()) {
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  }
}

// A folder the program may read but not write in.
void make_read_only(const fs::path& folder) {
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

// The folders of one case, all in the test's temporary folder.
struct Place {
  const char* name;
  bool installed;                 // the program copied into <tmp><prefix>/games
  std::vector<std::string> args;  // after the program's path
  std::vector<std::string> here_files;
  enum Folder { here, desktop, kids, none } files_go_to;
  const char* says;  // the line on the terminal before the screen, "" for none
  // How the folders stand: writable unless named here.
  bool here_read_only = false, desktop_read_only = false, home_read_only = false, kids_is_a_file = false;
  bool desktop_holds_setup = false;  // a setup.dat in the desktop data folder before it is made read-only
};

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary folder is the test's own (0700): the program's user must reach into it.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                    fs::perms::group_read | fs::perms::group_exec);
    here = dir.path() / "here";
    home = dir.path() / "home";
    desktop = home / ".local/share/shirewise";
    kids = here / "kids/anna";
    installed = dir.path() / ("root" SW_INSTALL_GAMES_DIR) / "shirewise";
    fs::create_directories(installed.parent_path());
    fs::copy_file(binary_path(Binary::shirewise), installed);
    for (fs::path p = installed.parent_path(); p != dir.path(); p = p.parent_path())
      fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  }
  void TearDown() override {
    // Folders made read-only are made writable again, for the clean-up.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path(), ec))
      if (entry.is_directory(ec)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }

  // Runs the program in `here` as the case says, to the notice screen; then SIGTERM.
  void run(const Place& c, std::string& output) {
    std::vector<std::string> argv;
    if (as_root()) argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    argv.push_back(c.installed ? installed.string() : binary_path(Binary::shirewise));
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Session s(Binary::shirewise);
    s.term().keep_output(true);
    fs::current_path(here);
    s.term().spawn(argv, {"TERM=xterm-256color", "HOME=" + home.string(), "XDG_DATA_HOME="});
    const bool shown = s.wait([&] { return s.shows("SHIRE WISE (TM)  version"); });
    fs::current_path(dir.path());
    EXPECT_TRUE(shown) << "the game plays on to its notice screen" << s.dump();
    s.term().kill(SIGTERM);
    const int status = s.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    output = s.term().output();
  }

  test::TempDir dir;
  fs::path here, home, desktop, kids, installed;
};

TEST_F(DataFolderTest, TheFilesGoWhereTheFamilyExpectsAndAFolderThatCannotKeepThemIsSaid) {
  const std::string h = "HERE", d = "DESKTOP";  // replaced by the paths in `says`
  const Place cases[] = {
      {"the build folder's program, nothing here", false, {}, {}, Place::here, ""},
      {"the build folder's program, --data-dir-from-xdg", false, {"--data-dir-from-xdg"}, {}, Place::desktop, ""},
      {"the installed program, nothing here", true, {}, {}, Place::desktop, ""},
      {"the installed program, setup.dat here", true, {}, {"setup.dat"}, Place::here, ""},
      {"the installed program, a hall of fame here", true, {}, {"hallfame.s19"}, Place::here, ""},
      {"the installed program, a practice log here", true, {}, {"practice.csv"}, Place::here, ""},
      {"the installed program, --data-dir FOLDER", true, {"--data-dir", "kids/anna"}, {}, Place::kids, ""},
      {"the build folder's program, --data-dir=FOLDER", false, {"--data-dir=kids/anna"}, {}, Place::kids, ""},
      {"the installed program, --data-dir . in an empty folder", true, {"--data-dir", "."}, {}, Place::here, ""},
      {"the desktop data folder read-only",
       true,
       {},
       {},
       Place::here,
       "shirewise: the folder DESKTOP cannot be written (Permission denied): the records go to HERE instead",
       false,
       true},
      {"the desktop data folder cannot be made",
       false,
       {"--data-dir-from-xdg"},
       {},
       Place::here,
       "shirewise: the folder DESKTOP cannot be made (Permission denied): the records go to HERE instead",
       false,
       false,
       true},
      {"a file where the named folder would be",
       false,
       {"--data-dir", "kids/anna"},
       {},
       Place::here,
       "shirewise: the folder HERE/kids/anna cannot be made (Not a directory): the records go to HERE instead",
       false,
       false,
       false,
       true},
      {"the current folder read-only, with the game's files",
       false,
       {},
       {"setup.dat"},
       Place::here,
       "shirewise: the folder HERE cannot be written (Permission denied): the game plays on with the records there, "
       "but keeps no new ones",
       true},
      {"the current folder read-only and empty",
       false,
       {},
       {},
       Place::desktop,
       "shirewise: the folder HERE cannot be written (Permission denied): the records go to DESKTOP instead",
       true},
      {"the desktop data folder read-only, with the game's files",
       false,
       {"--data-dir-from-xdg"},
       {},
       Place::desktop,
       "shirewise: the folder DESKTOP cannot be written (Permission denied): the game plays on with the records "
       "there, but keeps no new ones",
       false,
       true,
       false,
       false,
       true},
      {"no folder can be written",
       true,
       {},
       {},
       Place::none,
       "shirewise: the folder DESKTOP cannot be written (Permission denied), nor can any other folder: the game plays "
       "on, but its records may not be kept",
       true,
       true},
  };
  for (const Place& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& p : {here, home}) {
      std::error_code ec;
      fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
      for (const auto& entry : fs::recursive_directory_iterator(p, ec))
        if (entry.is_directory(ec)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
      fs::remove_all(p);
    }
    ASSERT_NO_FATAL_FAILURE(make_writable(here));
    ASSERT_NO_FATAL_FAILURE(make_writable(home));
    for (const std::string& name : c.here_files) test::write_file((here / name).string(), {1});
    if (c.desktop_read_only) {
      ASSERT_NO_FATAL_FAILURE(make_writable(desktop.parent_path()));
      if (c.desktop_holds_setup) {
        ASSERT_NO_FATAL_FAILURE(make_writable(desktop));
        test::write_file((desktop / "setup.dat").string(), {1});
      }
      make_read_only(desktop);
    }
    if (c.home_read_only) make_read_only(home);
    if (c.kids_is_a_file) {
      ASSERT_NO_FATAL_FAILURE(make_writable(kids.parent_path()));
      test::write_file(kids.string(), {'x'});
    }
    if (c.here_read_only) make_read_only(here);

    std::string output;
    ASSERT_NO_FATAL_FAILURE(run(c, output));

    const fs::path folders[] = {here, desktop, kids};
    for (int f = 0; f < 3; ++f) {
      const bool want = f == c.files_go_to;
      const bool was_there = f == Place::here && !c.here_files.empty() && c.here_files[0] == "setup.dat";
      EXPECT_EQ(fs::exists(folders[f] / "setup.dat"), want || was_there) << folders[f];
    }
    // The sentence, once, before the game's screen (the switch to the terminal's other screen).
    const std::string screen = "\x1b[?1049h";
    std::string says = c.says;
    for (const auto& [word, path] : {std::pair{d, desktop.string()}, std::pair{h, here.string()}})
      for (std::size_t at; (at = says.find(word)) != std::string::npos;) says.replace(at, word.size(), path);
    const std::size_t said = output.find("shirewise: ");
    if (says.empty()) {
      EXPECT_EQ(said, std::string::npos) << output.substr(0, 300);
      continue;
    }
    if (said == std::string::npos) {
      ADD_FAILURE() << "nothing said, where it should say: " << says;
      continue;
    }
    EXPECT_EQ(output.substr(said, says.size() + 2), says + "\r\n");
    EXPECT_EQ(output.find("shirewise: ", said + 1), std::string::npos) << "said once";
    EXPECT_LT(said, output.find(screen)) << "said before the game's screen";
  }
}

}  // namespace
}  // namespace e2e
