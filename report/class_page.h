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
  std::string page;     // the file name of the child's own page beside the class page ("" for none)
  std::string problem;  // why there are no figures ("" when the log was read)
  practice::Figures figures;
};
// The class page: a row per child with games, cards, share right, time and
// what to practise next.
std::string class_html(const std::vector<ClassRow>& rows);

}  // namespace report
