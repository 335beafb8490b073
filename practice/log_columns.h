// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log's file name and its columns, shared by the game that
// writes the log and the reader.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "state/chosen.h"

namespace practice {

inline constexpr const char* kLogName = "practice.csv";

// The columns every line has, in the order of every line.
inline constexpr std::array<std::string_view, 15> kColumns = {"started", "card",    "operation",  "range",   "lock",
                                                              "first",   "second",  "answer",     "typed",   "right",
                                                              "bonus",   "seconds", "backspaces", "carries", "mistake"};

// The column after them on the lines of a "Weak Ones" game: how the deck
// chose the card. Lines of ordinary games stop before it (it reads as empty),
// so a log only ever played in ordinary games is as it always was.
inline constexpr std::string_view kChosenColumn = "chosen";
// The words of that column, by Chosen ("" for an ordinary game's card).
inline constexpr std::array<std::string_view, 6> kChosenNames = {"", "weak", "new", "review", "rest", "step"};

// The word the log writes for how a card was chosen.
constexpr std::string_view chosen_name(Chosen c) { return kChosenNames[static_cast<std::size_t>(c)]; }

}  // namespace practice
