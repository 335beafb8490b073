// SPDX-License-Identifier: GPL-3.0-or-later
// The class page: a row per child with games, cards, share right, time and
// what to practise next, each name a link to the child's own page.
//
// Pure: no file calls, and only what the page build's library has.
#pragma once

#include <string>
#include <vector>

#include "practice/figures.h"

namespace report {

// One child of a class page.
struct ClassRow {
  std::string name;
  std::string page;     // the child's own page: a file beside the class page, a place in it ("#..."), or "" for none
  std::string problem;  // why there are no figures ("" when the log was read)
  practice::Figures figures;
};
// The class page: a row per child with games, cards, share right, time and
// what to practise next.
std::string class_html(const std::vector<ClassRow>& rows);
// The class page's <main> element: the heading, the table and its footer.
std::string class_main(const std::vector<ClassRow>& rows);
// The class book: one self-contained page that holds the class page and
// each child's own page (child_mains[k], report_main of row k's child, or
// "" for none), a child's name opening that child's page in the same file
// (a place in it, shown by a few lines of script, or by the address where
// no script runs: no other file, so it works opened from a file, sent by
// mail, on any device, and prints the class and then each child).
std::string class_book_html(std::vector<ClassRow> rows, const std::vector<std::string>& child_mains);

}  // namespace report
