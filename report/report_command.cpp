// SPDX-License-Identifier: GPL-3.0-or-later
// The --report command.
#include "report/report_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "platform/record_file.h"
#include "practice/log_file.h"
#include "practice/log_merge.h"
#include "report/child_names.h"
#include "report/class_page.h"
#include "report/page.h"
#include "report/page_file.h"
#include "report/text.h"
#include "state/fame_table.h"

namespace report {
namespace {

namespace fs = std::filesystem;
using practice::LogFile;
using practice::PracticeLog;
using practice::read_log_file;
using practice::work_out;

// The desktop data folder the launcher keeps the files in: $XDG_DATA_HOME/shirewise,
// or ~/.local/share/shirewise when that is unset or not absolute ("" without a home).
std::string desktop_data_folder() {
  // A relative XDG_DATA_HOME is passed over as if it were unset, and HOME is tried next under the
  // same test for a leading slash.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/shirewise";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/shirewise";
  return {};
}

// Whether anything at all stands at `path` (a file, a folder, a pipe, a broken link).
bool something_at(const std::string& path) {
  // lstat looks at the link itself, so a broken link counts as present. The command then reads
  // that folder and says what is wrong, instead of quietly turning to another one.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A folder's own name ("." is the current folder's).
std::string name_of_folder(const std::string& dir) {
  std::error_code ec;
  fs::path path = fs::absolute(dir, ec).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  return path.filename().string();
}

// The longest child's part of a page's file name, in bytes: a file name
// holds 255 (ext4 in bytes, FAT in UTF-16 units), and the class page's own
// name and a number stand beside it.
constexpr std::size_t kMostNameBytes = 120;

// A name made safe to stand in a file name, cut to `most` bytes at the end of a character.
std::string file_name_part(const std::string& name, std::size_t most) {
  std::string out;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    out += (u >= 0x80 || std::isalnum(u) != 0 || c == '-' || c == '_') ? c : '_';
  }
  if (out.size() > most) {
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    out.resize(cut);
  }
  return out.empty() ? "child" : out;
}

// A file name as a file system that ignores case sees it (FAT on a USB
// stick, exFAT, a Mac's or Windows' disk): "Ana" and "ana" are one file.
// The capitals of ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic are folded.
std::string case_folded(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto u = static_cast<unsigned char>(name[i]);
    if (u < 0x80) {
      out += static_cast<char>(std::tolower(u));
      continue;
    }
    // A two-byte UTF-8 character: its code point, folded where a capital has its small letter at a fixed step.
    if ((u & 0xE0) == 0xC0 && i + 1 < name.size()) {
      unsigned cp = (u & 0x1Fu) << 6 | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
      if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x391 && cp <= 0x3AB) || (cp >= 0x410 && cp <= 0x42F))
        cp += 0x20;
      else if (cp >= 0x400 && cp <= 0x40F)
        cp += 0x50;
      else if (((cp >= 0x100 && cp <= 0x12F) || (cp >= 0x132 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) &&
               cp % 2 == 0)
        cp += 1;  // Latin Extended-A: capital, small, in pairs from an even code point ...
      else if (((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) && cp % 2 == 1)
        cp += 1;  // ... or from an odd one
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
      ++i;
      continue;
    }
    out += name[i];
  }
  return out;
}

// The words for a log that could not be read, or "" when it was.
std::string log_problem(LogFile outcome, const std::string& path) {
  switch (outcome) {
    case LogFile::read:
      return {};
    case LogFile::missing:
      return "no practice log (" + path + "): play a game in that folder first";
    case LogFile::directory:
      return path + " is a directory, not a practice log";
    case LogFile::not_a_file:
      return path + " is not a regular file (a link, a pipe or a device, say): it is not read";
    case LogFile::unreadable:
      return "cannot read " + path + ": " + std::strerror(errno);
    case LogFile::read_error:
      return "could not read all of " + path + ": " + std::strerror(errno);
  }
  return {};
}

// Why a log that was read holds nothing to report, or "".
std::string nothing_read(const PracticeLog& log, const std::string& path) { return no_card_read(log, path); }

// The log's path in a folder.
std::string log_path_in(const std::string& dir) { return (fs::path(dir) / practice::kLogName).string(); }

// A path as the user can find it again.
std::string shown_path(const std::string& path) {
  std::error_code ec;
  return fs::absolute(path, ec).lexically_normal().string();
}

// Writes a page to `path`, or to standard output for "-"; "" or the reason.
std::string put_page(const std::string& path, const std::string& page) {
  if (path != "-") return write_file_whole(path, page);
  // The flush belongs to the test: fwrite may only fill a buffer, and a full disk or closed pipe
  // would show up later, after success had been reported.
  if (std::fwrite(page.data(), 1, page.size(), stdout) != page.size() || std::fflush(stdout) != 0)
    return std::strerror(errno);
  return {};
}

// Why a page cannot go to `path` at all, in plain words, or "": its folder
// does not exist, or is no folder, or the path is a folder itself.
std::string unwritable_place(const std::string& path) {
  if (path.empty() || path == "-") return {};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return path + " is a folder: give -o a file name in it, such as " + (fs::path(path) / "report.html").string();
  const fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return {};
  if (::stat(folder.c_str(), &st) != 0) return "the folder " + folder.string() + " does not exist (make it first)";
  if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
  return {};
}

// A log of the report: one file, from the path that named it.
struct Source {
  std::string path;      // the log's path
  std::size_t argument;  // the path on the command line that named it
  std::string shown;     // its file name, as the page names it
  std::string folder;    // the folder it stands in
  std::string name;      // the child's name it holds ("" for none yet)
  std::string problem;   // why it gave no cards ("" when read)
  bool failed = false;   // a log named that could not be read (a folder with no log yet is none)
  practice::PracticeLog log;
};

// Whether a file's name is a practice log's: practice.csv, practice-Ana.csv, practice (1).csv ...
bool practice_file_name(const std::string& name) {
  return name.size() >= 12 && name.compare(0, 8, "practice") == 0 && name.compare(name.size() - 4, 4, ".csv") == 0;
}

// The logs a folder holds: its practice.csv (whatever stands there, which
// reading names) and the other practice*.csv files in it, in order of name.
std::vector<std::string> logs_in_folder(const std::string& dir) {
  std::vector<std::string> logs;
  if (something_at(log_path_in(dir))) logs.push_back(log_path_in(dir));
  std::vector<std::string> more;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code type_ec;
    if (name != practice::kLogName && practice_file_name(name) && entry.is_regular_file(type_ec) &&
        !entry.is_symlink(type_ec))
      more.push_back(entry.path().string());
  }
  std::sort(more.begin(), more.end());
  logs.insert(logs.end(), more.begin(), more.end());
  return logs;
}

// The honor rolls in a folder: each hall-of-fame file there (a regular file
// only, its first 270 bytes), by name.
std::vector<std::pair<std::string, std::string>> rolls_in(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> rolls;
  for (const char op : {'a', 's', 'm', 'd'})
    for (const char* range : {"09", "19", "99"}) {
      const std::string name = std::string("hallfame.") + op + range;
      const int fd = recfile::open_record((fs::path(folder.empty() ? "." : folder) / name).c_str(), O_RDONLY);
      if (fd < 0) continue;
      std::string bytes(kFameTableBytes, '\0');
      std::size_t got = 0;
      for (ssize_t n = 1; n > 0 && got < bytes.size(); got += static_cast<std::size_t>(n > 0 ? n : 0)) {
        n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) n = 0;
        if (n <= 0) break;
      }
      ::close(fd);
      bytes.resize(got);
      rolls.emplace_back(name, bytes);
    }
  return rolls;
}

// Reads a log into `s`, or says why it gives no cards.
void read_source(Source* s) {
  const LogFile outcome = read_log_file(s->path, &s->log);
  s->problem = log_problem(outcome, s->path);
  if (s->problem.empty()) s->problem = nothing_read(s->log, s->path);
  s->failed = !s->problem.empty();
}

// The logs the paths name, each read, in order: a folder's logs (or, for a
// folder holding none, an entry saying so), a file, or an entry saying there
// is no such file or folder. A file named twice (or by two paths) is taken once.
std::vector<Source> read_sources(const ReportRequest& request) {
  std::vector<Source> sources;
  std::set<std::pair<dev_t, ino_t>> taken;
  for (std::size_t a = 0; a < request.paths.size(); ++a) {
    const std::string& path = request.paths[a];
    struct stat st {};
    const bool folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    std::vector<std::string> logs = folder ? logs_in_folder(path) : std::vector<std::string>{path};
    if (folder && logs.empty()) {
      Source s{log_path_in(path), a, practice::kLogName, path};
      s.problem = log_problem(LogFile::missing, s.path);
      sources.push_back(std::move(s));
      continue;
    }
    for (const std::string& log : logs) {
      struct stat file {};
      if (::stat(log.c_str(), &file) == 0 && S_ISREG(file.st_mode) && !taken.insert({file.st_dev, file.st_ino}).second)
        continue;
      Source s{log, a, fs::path(log).filename().string(), folder ? path : fs::path(log).parent_path().string()};
      if (!something_at(log)) {
        s.problem = "no such file or folder: " + log;
        s.failed = true;
      } else {
        read_source(&s);
      }
      sources.push_back(std::move(s));
    }
  }
  return sources;
}

// Names each log's child: by --name for its path, else by the name in its
// file's name, its folder's name, or the honor rolls beside it (the child
// of the newest game on them); "" when none of them says.
void name_sources(const ReportRequest& request, std::vector<Source>* sources) {
  for (Source& s : *sources) {
    if (s.argument < request.names.size()) {
      s.name = request.names[s.argument];
      continue;
    }
    s.name = name_in_file_name(s.shown);
    if (s.name.empty()) s.name = name_in_folder_name(name_of_folder(s.folder.empty() ? "." : s.folder));
    if (s.name.empty() && s.problem.empty()) s.name = name_on_rolls(s.log, rolls_in(s.folder));
  }
}

// One child's logs made one (the files named on its page as `made_from`),
// each card once; false when none of them gave a card, with why in *problem.
bool child_figures(std::vector<Source*>& logs, practice::PracticeLog* joined, std::string* problem,
                   std::string* made_from) {
  std::vector<practice::PracticeLog> read;
  std::vector<std::string> files;
  for (Source* s : logs) {
    if (!s->problem.empty()) continue;
    read.push_back(std::move(s->log));
    files.push_back(s->shown);
  }
  if (read.empty()) {
    *problem = logs.front()->problem;
    return false;
  }
  *joined = practice::one_childs_log(std::move(read), files, made_from);
  return true;
}

// The report of one child; `sources` are its logs.
int report_one(std::vector<Source>& sources, const std::string& name, const std::string& output) {
  int code = 0;
  for (const Source& s : sources)
    if (!s.problem.empty()) {
      std::fprintf(stderr, "shirewise: %s\n", s.problem.c_str());
      code = 1;
    }
  std::vector<Source*> logs;
  for (Source& s : sources) logs.push_back(&s);
  PracticeLog log;
  std::string problem, made_from;
  if (!child_figures(logs, &log, &problem, &made_from)) return 1;
  practice::Figures figures = work_out(log);
  figures.made_from = made_from;
  const std::string page = report_html(figures, name);
  // Beside the first log: report.html beside a practice.csv, else the log's name as a page.
  const Source& first =
      *std::find_if(sources.begin(), sources.end(), [](const Source& s) { return s.problem.empty(); });
  const std::string beside =
      first.shown == practice::kLogName ? "report.html" : fs::path(first.shown).replace_extension(".html").string();
  const std::string path = output.empty() ? (fs::path(first.path).parent_path() / beside).string() : output;
  const std::string error = put_page(path, page);
  if (!error.empty()) {
    std::fprintf(stderr, "shirewise: could not write %s: %s\n", shown_path(path).c_str(), error.c_str());
    return 1;
  }
  if (path != "-") std::printf("%s\n", shown_path(path).c_str());
  return code;
}

// The class page of several children, each child's page beside it.
int report_class(std::vector<Source>& sources, const std::vector<ChildLogs>& children, const std::string& output) {
  const std::string class_path = output.empty() ? "class-report.html" : output;
  const bool to_stdout = class_path == "-";
  const std::string stem = class_path.size() > 5 && class_path.substr(class_path.size() - 5) == ".html"
                               ? class_path.substr(0, class_path.size() - 5)
                               : class_path;
  std::vector<ClassRow> rows;
  std::set<std::string> files_used;  // by their case-folded names
  std::vector<std::string> written;
  int code = 0;
  for (const Source& s : sources) {
    if (!s.problem.empty()) std::fprintf(stderr, "shirewise: %s\n", s.problem.c_str());
    if (s.failed) code = 1;
  }
  for (const ChildLogs& child : children) {
    ClassRow row;
    row.name = child.name;
    std::vector<Source*> logs;
    for (const std::size_t i : child.logs) logs.push_back(&sources[i]);
    if (logs.front()->name.empty())
      std::fprintf(stderr, "shirewise: %s says no child's name: it is \"%s\" on the class page (name it with --name)\n",
                   logs.front()->path.c_str(), child.name.c_str());
    PracticeLog log;
    std::string made_from;
    if (!child_figures(logs, &log, &row.problem, &made_from)) {
      rows.push_back(std::move(row));
      continue;
    }
    row.figures = work_out(log);
    row.figures.made_from = made_from;
    if (!to_stdout) {
      const std::string part = file_name_part(row.name, kMostNameBytes);
      std::string file = stem + "-" + part + ".html";
      for (int n = 2; !files_used.insert(case_folded(file)).second; ++n)
        file = stem + "-" + part + "-" + std::to_string(n) + ".html";
      const std::string error = write_file_whole(file, report_html(row.figures, row.name));
      if (error.empty()) {
        row.page = fs::path(file).filename().string();
        written.push_back(file);
      } else {
        std::fprintf(stderr, "shirewise: could not write %s's page %s: %s\n", row.name.c_str(),
                     shown_path(file).c_str(), error.c_str());
        code = 1;
      }
    }
    row.figures.last_wrong.clear();  // they point into the log, which goes now
    rows.push_back(std::move(row));
  }
  const std::string error = put_page(class_path, class_html(rows));
  if (!error.empty()) {
    std::fprintf(stderr, "shirewise: could not write %s: %s\n", shown_path(class_path).c_str(), error.c_str());
    return 1;
  }
  if (!to_stdout) {
    std::printf("%s\n", shown_path(class_path).c_str());
    for (const std::string& file : written) std::printf("%s\n", shown_path(file).c_str());
  }
  return code;
}

}  // namespace

// The search starts at 1 because argv[0] is the program's own name.
bool asks_for_report(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--report") == 0) return true;
  return false;
}

ReportRequest parse_report_arguments(int argc, const char* const* argv) {
  ReportRequest r;
  bool after_report = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--report") {
      after_report = true;
    } else if (arg == "-o" || arg == "--name") {
      if (i + 1 >= argc) {
        r.error = arg + " needs a value after it";
        return r;
      }
      (arg == "-o" ? r.output : r.names.emplace_back()) = argv[++i];
      if (arg == "-o" && r.output.empty()) r.error = "-o needs a file name (or - for standard output)";
    } else if (after_report && (arg.empty() || arg[0] != '-')) {
      r.paths.push_back(arg);
    }
  }
  if (r.error.empty() && r.names.size() > std::max<std::size_t>(1, r.paths.size()))
    r.error = "more --name than logs and folders";
  return r;
}

int run_report_command(int argc, const char* const* argv) {
  ReportRequest request = parse_report_arguments(argc, argv);
  if (!request.error.empty()) {
    std::fprintf(stderr, "shirewise: %s\nusage: shirewise --report [LOG|FOLDER]... [-o FILE | -o -] [--name NAME]...\n",
                 request.error.c_str());
    return 2;
  }
  if (const std::string why = unwritable_place(request.output); !why.empty()) {
    std::fprintf(stderr, "shirewise: could not write %s: %s\n", request.output.c_str(), why.c_str());
    return 1;
  }
  if (request.paths.empty()) {
    const std::string data = desktop_data_folder();
    if (!logs_in_folder(".").empty() || data.empty() || !something_at(log_path_in(data))) {
      request.paths.push_back(".");
      if (logs_in_folder(".").empty()) {
        std::fprintf(stderr, "shirewise: no practice log (practice.csv) here%s%s: play a game first\n",
                     data.empty() ? "" : " or in the desktop data folder ", data.c_str());
        return 1;
      }
    } else {
      std::fprintf(stderr, "shirewise: no practice.csv here: reporting the one in the desktop data folder %s\n",
                   data.c_str());
      request.paths.push_back(data);
    }
  }
  std::vector<Source> sources = read_sources(request);
  name_sources(request, &sources);
  std::vector<std::string> names;
  for (const Source& s : sources) names.push_back(s.name);
  const std::vector<ChildLogs> children = group_by_child(names);
  if (children.size() == 1) {
    // One child: no "Child 1" on its own page.
    return report_one(sources, sources.front().name, request.output);
  }
  return report_class(sources, children, request.output);
}

int make_report(const std::string& dir, std::string* message) {
  const std::string log_path = log_path_in(dir);
  PracticeLog log;
  const LogFile outcome = read_log_file(log_path, &log);
  if (outcome == LogFile::missing) {
    *message = "shirewise: no practice log (practice.csv) here: play a game in this directory first";
    return 1;
  }
  if (outcome != LogFile::read) {
    *message = "shirewise: " + log_problem(outcome, log_path);
    return 1;
  }
  if (const std::string problem = nothing_read(log, log_path); !problem.empty()) {
    *message = "shirewise: " + problem;
    return 1;
  }
  const std::string path = (fs::path(dir) / "report.html").string();
  const std::string error =
      write_file_whole(path, report_html(work_out(log), name_in_folder_name(name_of_folder(dir))));
  if (!error.empty()) {
    *message = "shirewise: could not write report.html here: " + error;
    return 1;
  }
  *message = shown_path(path);
  return 0;
}

}  // namespace report
