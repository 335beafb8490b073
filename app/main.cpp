// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of shirewise and shirewise-evt: picks the host and runs the
// program. With a terminal on stdin and stdout the game plays in it; else,
// with a display, in a window of its own. --terminal and --window force the
// choice; the files go to the folder data_folder.h chooses (--data-dir
// FOLDER, the launcher's --data-dir-from-xdg, the installed game's desktop
// data folder, or the current folder). --report (with its folders, -o and
// --name) writes the practice report and needs no terminal. --version and
// --help print their line or usage and end, with or without a terminal.
// Every other argument is ignored.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "host/terminal/terminal.h"
#include "host/window/message.h"
#include "host/window/window.h"
#include "records/records_not_kept.h"
#include "report/report_command.h"
#include "screens/screens.h"
#include "state/nav.h"

namespace {

enum class HostChoice { automatic, terminal, window };

// Runs the program on a host made by the caller; the host is given back
// (the terminal restored, the window closed) before the exit code returns,
// and then what the record files could not keep is told on stderr.
template <class HostT>
int run_on(HostT& h) {
  int code = 0;
  try {
    code = run_program();
  } catch (const ExitProgram& end) {
    code = end.code;
  }
  h.shut_down();
  for (const std::string& line : take_records_not_kept()) std::fprintf(stderr, "%s\n", line.c_str());
  return code;
}

// Says why the game cannot start (or where its files go instead): one line
// on stderr and, where no terminal shows stderr (started from the desktop's
// menu), the same sentence in a message box on the display.
void report_startup_error(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  if (isatty(STDERR_FILENO) == 0) host::show_error_box(line);
}

// The same for a warning the game plays on after.
void report_startup_warning(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  if (isatty(STDERR_FILENO) == 0) host::show_warning_box(line);
}

// The usage --help prints; each %s is the program's name, the last the
// folder of the files.
constexpr char kUsage[] =
    "Usage: %s [--window | --terminal] [--data-dir FOLDER]\n"
    "       %s --report [LOG|FOLDER]... [-o FILE | -o -] [--name NAME]...\n"
    "       %s --version | --help\n"
    "SHIRE WISE, an arithmetic drill game for children: in this terminal, or in a\n"
    "window when started from the desktop. Other arguments are ignored.\n"
    "Started here, it keeps its files (records, settings, practice log) in\n"
    "  %s\n"
    "See man 6 shirewise for the keys, the files it keeps and its exit codes.\n";

// Whether argv[i] is an option that takes the next word as its value.
bool takes_value(const char* arg, bool report) {
  if (std::strcmp(arg, "--data-dir") == 0) return true;
  return report && (std::strcmp(arg, "-o") == 0 || std::strcmp(arg, "--name") == 0);
}

// Prints --version's line or --help's usage when one of them is asked for
// (the first wins); the exit code then, or -1 to play on. The word after
// --data-dir (and, with --report, after -o or --name) is its value, never an
// option.
int answer_version_or_help(int argc, char** argv) {
  constexpr const char* name = SHIREWISE_PROGRAM;
  const bool report = report::asks_for_report(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (takes_value(argv[i], report)) {
      ++i;
      continue;
    }
    const bool version = std::strcmp(argv[i], "--version") == 0;
    if (!version && std::strcmp(argv[i], "--help") != 0) continue;
    if (version) {
      std::printf("%s %s\n", name, SHIREWISE_VERSION);
    } else {
      std::string error;
      const app::DataFolder folder = app::choose_data_folder(argc, argv, &error);
      std::printf(kUsage, name, name, name, app::shown_folder(folder.path).c_str());
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
      std::fprintf(stderr, "%s: cannot write to standard output: %s\n", name, std::strerror(errno));
      return 1;
    }
    return 0;
  }
  return -1;
}

// Runs --report with the data folder's options taken out: a folder named by
// --data-dir, or the launcher's data folder where it stands, is the report's
// folder when the report names none.
int run_report(int argc, char** argv, const app::DataFolder& folder) {
  std::vector<const char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data-dir") == 0) {
      ++i;
      continue;
    }
    if (std::strncmp(argv[i], "--data-dir=", 11) == 0 || std::strcmp(argv[i], "--data-dir-from-xdg") == 0) continue;
    args.push_back(argv[i]);
  }
  struct stat st {};
  const bool use_folder = folder.reason == app::FolderReason::named ||
                          (folder.reason == app::FolderReason::launcher && ::stat(folder.path.c_str(), &st) == 0);
  if (use_folder && report::parse_report_arguments(static_cast<int>(args.size()), args.data()).paths.empty()) {
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (std::strcmp(args[i], "--report") != 0) continue;
      args.insert(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, folder.path.c_str());
      break;
    }
  }
  return report::run_report_command(static_cast<int>(args.size()), args.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (const int code = answer_version_or_help(argc, argv); code >= 0) return code;
  std::string error;
  const app::DataFolder folder = app::choose_data_folder(argc, argv, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "shirewise: %s\n", error.c_str());
    return 2;
  }
  HostChoice choice = HostChoice::automatic;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data-dir") == 0) {
      ++i;
      continue;
    }
    if (std::strcmp(argv[i], "--window") == 0) choice = HostChoice::window;
    if (std::strcmp(argv[i], "--terminal") == 0) choice = HostChoice::terminal;
  }
  if (report::asks_for_report(argc, argv)) return run_report(argc, argv, folder);
  const bool tty = isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
  if (choice == HostChoice::automatic)
    choice = tty ? HostChoice::terminal : host::display_available() ? HostChoice::window : HostChoice::terminal;
  if (choice == HostChoice::terminal && !tty) {
    report_startup_error(
        "shirewise: this game needs a terminal: run it in a terminal window, not with redirected input or output");
    return 2;
  }
  // Said once, before the game's screen: where the files cannot go and where they go instead.
  if (const std::string instead = app::enter_data_folder(folder); !instead.empty()) report_startup_warning(instead);
  try {
    if (choice == HostChoice::window) {
      host::WindowHost window;
      return run_on(window);
    }
    host::TerminalHost terminal;
    return run_on(terminal);
  } catch (const host::TerminalUnavailable& e) {
    report_startup_error(e.what());
    return 2;
  } catch (const host::WindowUnavailable& e) {
    report_startup_error(e.what());
    return 2;
  } catch (const std::exception& e) {
    // The terminal has been restored (the window closed) by the host's destructor.
    std::fprintf(stderr, "shirewise: stopped by an internal error: %s\n", e.what());
    return 1;
  }
}
