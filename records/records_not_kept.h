// SPDX-License-Identifier: GPL-3.0-or-later
// What the record files could not keep (a name on a full disk, a card of the
// practice log), to be told on standard error once the screen is given back:
// the hosts send standard error to /dev/null while they hold the screen, so
// the screens themselves stay exactly as they are.
#pragma once

#include <string>
#include <vector>

// Notes one line to tell (the same line twice is told once).
void note_record_not_kept(const std::string& line);
// The lines noted so far, in order; they are forgotten.
std::vector<std::string> take_records_not_kept();
