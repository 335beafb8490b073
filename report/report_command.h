// `shirewise --report [DIR...] [-o FILE|-] [--name NAME]...`: the practice
// report of the log in each directory named (or here, or in the desktop data
// folder), or, for several, a class page with each child's page beside it.
#pragma once

#include <string>
#include <vector>

namespace report {

// What the command line asks of the report.
struct ReportRequest {
  std::vector<std::string> dirs;   // the folders of the logs, in order
  std::vector<std::string> names;  // the k-th --name names the k-th folder
  std::string output;              // -o: the page's path, "-" for standard output, "" beside the log
  std::string error;               // a mistake in the arguments, in words
};

// Whether the arguments ask for the report (--report among them).
bool asks_for_report(int argc, const char* const* argv);
// The report's arguments: those after --report that are not options are the
// folders; -o and --name take the argument after them; others are left alone.
ReportRequest parse_report_arguments(int argc, const char* const* argv);
// Runs the report as asked, printing where the pages went (or why not) and
// returning the exit code: 0 written, 1 no log or no page (of a class page:
// a child's page that could not be written), 2 wrong arguments.
int run_report_command(int argc, const char* const* argv);
// Writes report.html beside practice.csv in `dir`. Returns 0 with the page's
// path in *message, or 1 with a one-line reason.
int make_report(const std::string& dir, std::string* message);

}  // namespace report
