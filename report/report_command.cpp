// The --report command.
#include "report/report_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "practice/log_file.h"
#include "report/class_page.h"
#include "report/page.h"
#include "report/page_file.h"
#include "report/text.h"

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
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/shirewise";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/shirewise";
  return {};
}

// Whether anything at all stands at `path` (a file, a folder, a pipe, a broken link).
bool something_at(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A folder's own name, the child's name by default ("" for the desktop data folder).
std::string name_of_folder(const std::string& dir) {
  std::error_code ec;
  fs::path path = fs::absolute(dir, ec).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  const std::string name = path.filename().string();
  return name == "shirewise" ? std::string() : name;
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

// Why a log that was read holds nothing to report, or "": none of its lines
// could be read (a spreadsheet's save in a form the reader does not know,
// another encoding).
std::string nothing_read(const PracticeLog& log, const std::string& path) {
  if (!log.cards.empty() || log.unreadable == 0) return {};
  return fmt("no line of %s could be read as a card, so there is no report: %s", path.c_str(),
             unread_lines_text(log).c_str());
}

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
  if (std::fwrite(page.data(), 1, page.size(), stdout) != page.size() || std::fflush(stdout) != 0)
    return std::strerror(errno);
  return {};
}

// The report of one child.
int report_one(const std::string& dir, const std::string& name, const std::string& output) {
  const std::string log_path = log_path_in(dir);
  PracticeLog log;
  std::string problem = log_problem(read_log_file(log_path, &log), log_path);
  if (problem.empty()) problem = nothing_read(log, log_path);
  if (!problem.empty()) {
    std::fprintf(stderr, "shirewise: %s\n", problem.c_str());
    return 1;
  }
  const std::string page = report_html(work_out(log), name);
  const std::string path = output.empty() ? (fs::path(dir) / "report.html").string() : output;
  const std::string error = put_page(path, page);
  if (!error.empty()) {
    std::fprintf(stderr, "shirewise: could not write %s: %s\n", shown_path(path).c_str(), error.c_str());
    return 1;
  }
  if (path != "-") std::printf("%s\n", shown_path(path).c_str());
  return 0;
}

// The class page of several children, each child's page beside it.
int report_class(const ReportRequest& request) {
  const std::string class_path = request.output.empty() ? "class-report.html" : request.output;
  const bool to_stdout = class_path == "-";
  const std::string stem = class_path.size() > 5 && class_path.substr(class_path.size() - 5) == ".html"
                               ? class_path.substr(0, class_path.size() - 5)
                               : class_path;
  std::vector<ClassRow> rows;
  std::set<std::string> names_used, files_used;  // files by their case-folded names
  std::vector<std::string> written;
  int unwritten = 0;  // children's pages that could not be written
  for (std::size_t i = 0; i < request.dirs.size(); ++i) {
    const std::string& dir = request.dirs[i];
    ClassRow row;
    std::string name = i < request.names.size() ? request.names[i] : name_of_folder(dir);
    if (name.empty()) name = "child " + std::to_string(i + 1);
    row.name = name;
    for (int n = 2; !names_used.insert(row.name).second; ++n) row.name = name + " (" + std::to_string(n) + ")";
    const std::string log_path = log_path_in(dir);
    PracticeLog log;
    row.problem = log_problem(read_log_file(log_path, &log), log_path);
    if (row.problem.empty()) row.problem = nothing_read(log, log_path);
    if (row.problem.empty()) {
      row.figures = work_out(log);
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
          ++unwritten;
        }
      }
      row.figures.last_wrong.clear();  // they point into the log, which goes now
    } else {
      std::fprintf(stderr, "shirewise: %s\n", row.problem.c_str());
    }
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
  return unwritten > 0 ? 1 : 0;
}

}  // namespace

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
      r.dirs.push_back(arg);
    }
  }
  if (r.error.empty() && r.names.size() > std::max<std::size_t>(1, r.dirs.size())) r.error = "more --name than folders";
  return r;
}

int run_report_command(int argc, const char* const* argv) {
  ReportRequest request = parse_report_arguments(argc, argv);
  if (!request.error.empty()) {
    std::fprintf(stderr, "shirewise: %s\nusage: shirewise --report [FOLDER...] [-o FILE | -o -] [--name NAME]...\n",
                 request.error.c_str());
    return 2;
  }
  if (request.dirs.empty()) {
    const std::string data = desktop_data_folder();
    if (something_at(practice::kLogName) || data.empty() || !something_at(log_path_in(data))) {
      request.dirs.push_back(".");
      if (!something_at(practice::kLogName)) {
        std::fprintf(stderr, "shirewise: no practice log (practice.csv) here%s%s: play a game first\n",
                     data.empty() ? "" : " or in the desktop data folder ", data.c_str());
        return 1;
      }
    } else {
      std::fprintf(stderr, "shirewise: no practice.csv here: reporting the one in the desktop data folder %s\n",
                   data.c_str());
      request.dirs.push_back(data);
    }
  }
  if (request.dirs.size() == 1) {
    const std::string name = request.names.empty() ? name_of_folder(request.dirs[0]) : request.names[0];
    return report_one(request.dirs[0], name, request.output);
  }
  return report_class(request);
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
  const std::string error = write_file_whole(path, report_html(work_out(log), name_of_folder(dir)));
  if (!error.empty()) {
    *message = "shirewise: could not write report.html here: " + error;
    return 1;
  }
  *message = shown_path(path);
  return 0;
}

}  // namespace report
