// The practice log's file name and its columns, shared by the game that
// writes the log and the reader.
#pragma once

#include <array>
#include <string_view>

namespace practice {

inline constexpr const char* kLogName = "practice.csv";

// The columns, in the order of every line.
inline constexpr std::array<std::string_view, 15> kColumns = {"started", "card",    "operation",  "range",   "lock",
                                                              "first",   "second",  "answer",     "typed",   "right",
                                                              "bonus",   "seconds", "backspaces", "carries", "mistake"};

}  // namespace practice
