// SPDX-License-Identifier: GPL-3.0-or-later
// The report page: one self-contained HTML file (inline CSS and SVG, no
// script, nothing fetched), readable on a phone and printable on A4: what to
// practise next, the summary, the fact grids, the charts and the last wrong
// cards.
//
// Pure: no file calls, and only what the page build's library has.
#pragma once

#include <string>
#include <string_view>

#include "practice/figures.h"

namespace report {

// The report page of a child (`child_name` may be empty).
std::string report_html(const practice::Figures& figures, std::string_view child_name = {});
// The page's <main> element: all the report says of a child, which the class
// book made in the web page shows for each child under the page's style.
std::string report_main(const practice::Figures& figures, std::string_view child_name);
// The lines of a log that could not be read, in plain words: "3 in a form
// this report does not know: lines 2, 3 and 4; ...".
std::string unread_lines_text(const practice::PracticeLog& log);
// Why a log that was read holds nothing to report, in plain words, or "":
// none of its lines could be read (a spreadsheet's save in a form the reader
// does not know, another encoding); `path` names it.
std::string no_card_read(const practice::PracticeLog& log, std::string_view path);
// The report page made from the text of a practice log.
std::string page_from_log_text(std::string_view log_text, std::string_view child_name);

}  // namespace report
