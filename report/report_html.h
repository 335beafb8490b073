// The report page: one self-contained HTML file (inline CSS and SVG, no
// script, nothing fetched), readable on a phone and printable on A4.
#pragma once

#include <string>

#include "report/practice_stats.h"

namespace report {

std::string report_html(const Figures& figures);

// Writes report.html beside practice.csv in `dir`. Returns 0 with the page's
// path in *message, or 1 with a one-line reason.
int make_report(const std::string& dir, std::string* message);

}  // namespace report
