// SPDX-License-Identifier: GPL-3.0-or-later
// `shirewise --report [LOG|FOLDER...] [-o FILE|-] [--name NAME]...`: the
// practice report of one child's logs (files named, the logs in each folder
// named, or here, or in the desktop data folder), or, for several children,
// a class page with each child's page beside it. The logs of one child (by
// the name in their file names, their folders', --name, or the honor rolls
// beside them) make one child, each card once.
#pragma once

#include <string>
#include <vector>

namespace report {

// What the command line asks of the report.
struct ReportRequest {
  std::vector<std::string> paths;  // the logs and the folders of logs, in order
  std::vector<std::string> names;  // the k-th --name names the logs of the k-th path
  std::string output;              // -o: the page's path, "-" for standard output, "" beside the log
  std::string error;               // a mistake in the arguments, in words
};

// Whether the arguments ask for the report (--report among them).
bool asks_for_report(int argc, const char* const* argv);
// The report's arguments: those after --report that are not options are the
// logs and folders; -o and --name take the argument after them; others are
// left alone.
ReportRequest parse_report_arguments(int argc, const char* const* argv);
// Runs the report as asked, printing where the pages went (or why not) and
// returning the exit code: 0 written; 1 when a log named could not be read
// (no such file or folder, not a readable log, no line of it a card), a
// child's folder holds no log (for one child; on a class page that is a
// child who has not played yet), or a page could not be written (-o into a
// folder that does not exist among them); 2 wrong arguments.
int run_report_command(int argc, const char* const* argv);
// Writes report.html beside practice.csv in `dir`. Returns 0 with the page's
// path in *message, or 1 with a one-line reason.
int make_report(const std::string& dir, std::string* message);

}  // namespace report
