// SPDX-License-Identifier: GPL-3.0-or-later
// The folder of the game's files: chosen, made, checked and entered at start.
#include "app/data_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "practice/log_columns.h"
#include "records/records.h"

namespace app {
namespace {

// Whether anything at all stands at `path` (a file, a folder, a broken link).
bool something_at(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Whether `path` is a folder this process may make files in; errno says why not.
bool writable_folder(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Makes a folder and its parents with the mode given (the umask applies);
// true when a folder stands there afterwards. errno says why not.
bool make_folders(const std::string& path, mode_t mode) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

// The same folder, by its device and inode.
bool same_folder(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The folder's path without its trailing slashes ("/" stays "/").
std::string without_trailing_slash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string desktop_data_folder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return without_trailing_slash(xdg) + "/shirewise";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return without_trailing_slash(home) + "/.local/share/shirewise";
  return {};
}

bool runs_installed() {
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  const std::string_view path(exe, static_cast<std::size_t>(n));
  const std::string_view folder = path.substr(0, path.rfind('/'));
  constexpr std::string_view games = SHIREWISE_GAMES_DIR;
  return folder.size() >= games.size() && folder.substr(folder.size() - games.size()) == games;
}

bool holds_game_files(const std::string& folder) {
  std::vector<std::string> names = {"setup.dat", practice::kLogName};
  for (const auto* table :
       {addition_fame_files, subtraction_fame_files, multiplication_fame_files, division_fame_files})
    for (int range = 0; range < 3; ++range) names.emplace_back(table[range]);
  for (const std::string& name : names)
    if (something_at(folder + "/" + name)) return true;
  return false;
}

DataFolder choose_data_folder(int argc, const char* const* argv, std::string* error) {
  error->clear();
  DataFolder chosen;
  chosen.path = ".";
  bool named = false, launcher = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--data-dir") {
      if (i + 1 >= argc || argv[i + 1][0] == 0) {
        *error = "--data-dir needs a folder after it";
        return chosen;
      }
      chosen.path = argv[++i];
      named = true;
    } else if (arg.rfind("--data-dir=", 0) == 0) {
      if (arg.size() == 11) {
        *error = "--data-dir= needs a folder after it";
        return chosen;
      }
      chosen.path = std::string(arg.substr(11));
      named = true;
    } else if (arg == "--data-dir-from-xdg") {
      launcher = true;
    }
  }
  if (named) {
    chosen.reason = FolderReason::named;
    return chosen;
  }
  const std::string desktop = desktop_data_folder();
  if (desktop.empty()) return chosen;
  if (launcher) return {desktop, FolderReason::launcher};
  if (runs_installed() && !holds_game_files(".")) return {desktop, FolderReason::installed};
  return chosen;
}

std::string shown_folder(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) == nullptr) return path;
  if (path == ".") return here;
  return without_trailing_slash(here) + "/" + path;
}

std::string enter_data_folder(const DataFolder& folder) {
  const std::string path = shown_folder(folder.path);
  // The desktop's data folders are the user's own (0700); a folder named on
  // the command line is made as any folder is.
  const mode_t mode = folder.reason == FolderReason::named ? 0777 : 0700;
  std::string problem;
  if (!make_folders(path, mode)) {
    problem = "the folder " + path + " cannot be made (" + std::strerror(errno) + ")";
  } else if (!writable_folder(path)) {
    problem = "the folder " + path + " cannot be written (" + std::strerror(errno) + ")";
    // A folder that holds the game's records is played from: its hall of fame
    // and speaker switch are read, as a folder made read-only on purpose
    // expects, and nothing new is written anywhere else.
    if (holds_game_files(path) && ::chdir(path.c_str()) == 0)
      return "shirewise: " + problem + ": the game plays on with the records there, but keeps no new ones";
  } else if (::chdir(path.c_str()) == 0) {
    return {};
  } else {
    problem = "the folder " + path + " cannot be entered (" + std::strerror(errno) + ")";
  }
  // Instead: the current folder, else the desktop's data folder (made when missing).
  const std::string here = shown_folder(".");
  const std::string desktop = desktop_data_folder();
  for (const std::string& other : {here, desktop}) {
    if (other.empty() || same_folder(other, path)) continue;
    if (other == desktop && !make_folders(desktop, 0700)) continue;
    if (!writable_folder(other) || ::chdir(other.c_str()) != 0) continue;
    return "shirewise: " + problem + ": the records go to " + other + " instead";
  }
  // No folder to write in: where the chosen folder stands, its files that are
  // there already may still be written.
  if (::chdir(path.c_str()) != 0) (void)::chdir(here.c_str());
  return "shirewise: " + problem + ", nor can any other folder: the game plays on, but its records may not be kept";
}

}  // namespace app
