// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG charts of the report page: progress over time, one line per
// operation and range, and the kinds of mistakes as bars.
#pragma once

#include <string>

#include "practice/figures.h"

namespace report {

// The progress section: the share right and the median time, by day, week or month.
std::string progress_charts(const practice::Figures& f);
// The mistake kinds as bars.
std::string mistake_chart(const practice::Figures& f);

}  // namespace report
