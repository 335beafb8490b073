// SPDX-License-Identifier: GPL-3.0-or-later
// The Weak Ones games in the report: the facts they practised with their
// tries before the first Weak Ones game and since ("7 + 8: 0 of 5 → 3 of 3"),
// the facts learned through them and the carry or borrow their step cards
// drilled; and the same per child on the class page. Nothing for a child who
// never played one, so every other page is as it was.
//
// Pure: no file calls, and only what the page build's library has.
#pragma once

#include <string>
#include <vector>

#include "practice/figures.h"
#include "report/class_page.h"

namespace report {

// The child's page's section on the Weak Ones games ("" when there were none).
std::string weak_ones_section(const practice::Figures& figures);
// The class page's section: a row per child who played Weak Ones games ("" when none did).
std::string weak_ones_class_section(const std::vector<ClassRow>& rows);

}  // namespace report
