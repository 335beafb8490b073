// The report page: one self-contained HTML file (inline CSS and SVG, no
// script, nothing fetched), readable on a phone and printable on A4; and the
// class page, a row per child.
//
// Pure: no file calls, and only what the page build's library has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "practice/figures.h"

namespace report {

// The report page of a child (`child_name` may be empty).
std::string report_html(const practice::Figures& figures, std::string_view child_name = {});
// The report page made from the text of a practice log.
std::string page_from_log_text(std::string_view log_text, std::string_view child_name);

// One child of a class page.
struct ClassRow {
  std::string name;
  std::string page;     // the file name of the child's own page beside the class page ("" for none)
  std::string problem;  // why there are no figures ("" when the log was read)
  practice::Figures figures;
};
// The class page: a row per child with games, cards, share right, time and
// what to practise next.
std::string class_html(const std::vector<ClassRow>& rows);
// What to practise next in a few words ("7 + 8, 6 + 9; carry forgotten (addition 10-99)").
std::string practice_in_brief(const practice::Figures& figures);

}  // namespace report
