// SPDX-License-Identifier: GPL-3.0-or-later
// The fact grids of the report page: one square a problem, coloured by the
// share answered right, for each operation and range played.
#pragma once

#include <string>

#include "practice/figures.h"

namespace report {

// The hatching of squares that can never be asked, defined once in the page for every grid.
const char* never_asked_pattern();
// The section of the fact grids of every operation and range played.
std::string fact_grids(const practice::Figures& f);

}  // namespace report
