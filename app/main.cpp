// Entry point of shirewise and shirewise-evt: picks the host and runs the
// program. With a terminal on stdin and stdout the game plays in it; else,
// with a display, in a window of its own. --terminal and --window force the
// choice; --data-dir-from-xdg (the desktop launcher's) first changes into the
// user's data folder. --report (with its folders, -o and --name) writes the
// practice report and needs no terminal. --version and --help print their
// line or usage and end, with or without a terminal. Every other argument is
// ignored.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "host/terminal/terminal.h"
#include "host/window/message.h"
#include "host/window/window.h"
#include "report/report_command.h"
#include "screens/screens.h"
#include "state/nav.h"

namespace {

enum class HostChoice { automatic, terminal, window };

// Runs the program on a host made by the caller; the host is given back
// (the terminal restored, the window closed) before the exit code returns.
template <class HostT>
int run_on(HostT& h) {
  int code = 0;
  try {
    code = run_program();
  } catch (const ExitProgram& end) {
    code = end.code;
  }
  h.shut_down();
  return code;
}

// Says why the game cannot start (or starts without its data folder): one
// line on stderr and, where no terminal shows stderr (started from the
// desktop's menu), the same sentence in a message box on the display.
void report_startup_error(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  if (isatty(STDERR_FILENO) == 0) host::show_error_box(line);
}

// Makes a folder and its parents (0700 for the ones made, as the desktop's
// data folders are).
bool make_folders(const std::string& path) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Changes into $XDG_DATA_HOME/shirewise (~/.local/share/shirewise when it is
// unset or not absolute), made when missing. Where that cannot be done the
// game keeps its files in the current directory.
void change_to_data_folder() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else if (home != nullptr && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    return;
  }
  const std::string folder = base + "/shirewise";
  if (make_folders(folder) && chdir(folder.c_str()) == 0) return;
  report_startup_error("shirewise: cannot use the folder " + folder + ": " + std::strerror(errno) +
                       "; keeping the files here");
}

// The usage --help prints; each %s is the program's name.
constexpr char kUsage[] =
    "Usage: %s [--window | --terminal] [--data-dir-from-xdg]\n"
    "       %s [--data-dir-from-xdg] --report [FOLDER...]\n"
    "                 [-o FILE | -o -] [--name NAME]...\n"
    "       %s --version | --help\n"
    "SHIRE WISE, an arithmetic drill game for children: in this terminal, or in a\n"
    "window when started from the desktop. Other arguments are ignored.\n"
    "See man 6 shirewise for the keys, the files it keeps and its exit codes.\n";

// Prints --version's line or --help's usage when one of them is asked for
// (the first wins); the exit code then, or -1 to play on. With --report, the
// word after -o or --name is its file or name, never an option.
int answer_version_or_help(int argc, char** argv) {
  constexpr const char* name = SHIREWISE_PROGRAM;
  const bool report = report::asks_for_report(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (report && (std::strcmp(argv[i], "-o") == 0 || std::strcmp(argv[i], "--name") == 0)) {
      ++i;
      continue;
    }
    const bool version = std::strcmp(argv[i], "--version") == 0;
    if (!version && std::strcmp(argv[i], "--help") != 0) continue;
    if (version) {
      std::printf("%s %s\n", name, SHIREWISE_VERSION);
    } else {
      std::printf(kUsage, name, name, name);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
      std::fprintf(stderr, "%s: cannot write to standard output: %s\n", name, std::strerror(errno));
      return 1;
    }
    return 0;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int code = answer_version_or_help(argc, argv); code >= 0) return code;
  HostChoice choice = HostChoice::automatic;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) choice = HostChoice::window;
    if (std::strcmp(argv[i], "--terminal") == 0) choice = HostChoice::terminal;
    if (std::strcmp(argv[i], "--data-dir-from-xdg") == 0) change_to_data_folder();
  }
  if (report::asks_for_report(argc, argv)) return report::run_report_command(argc, argv);
  const bool tty = isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
  if (choice == HostChoice::automatic)
    choice = tty ? HostChoice::terminal : host::display_available() ? HostChoice::window : HostChoice::terminal;
  if (choice == HostChoice::terminal && !tty) {
    report_startup_error(
        "shirewise: this game needs a terminal: run it in a terminal window, not with redirected input or output");
    return 2;
  }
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
