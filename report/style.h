// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the report's pages: one style sheet, inline in each page, for
// the screen, a phone and print on A4.
#pragma once

namespace report {

// The style sheet of the report page and the class page.
const char* page_style();

}  // namespace report
