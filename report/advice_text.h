// SPDX-License-Identifier: GPL-3.0-or-later
// The advice in words: what to practise next, as the report page says it
// and as the class page sums it up.
#pragma once

#include <string>

#include "practice/figures.h"

namespace report {

// The section "What to practise next": the facts, the steps, what was learned lately.
std::string practise_next(const practice::Figures& f);
// What to practise next in a few words ("7 + 8, 6 + 9; carry forgotten (addition 10-99)").
std::string practice_in_brief(const practice::Figures& f);

}  // namespace report
