// SPDX-License-Identifier: GPL-3.0-or-later
// Whose log it is: the child's name a log's file name or its folder's name
// holds (and the names that say nothing of a child), the name of the child
// whose game is the newest on the honor rolls beside a log, the file name a
// log is saved under, and the logs of a class grouped by child.
//
// Pure: no file calls, so the page build compiles it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "practice/log_reader.h"

namespace report {

// The child's name in a log's file name: "practice-Ana.csv", "practice_Ana.csv",
// "practice Ana.csv", and the copies a browser or a file manager makes of
// them ("practice-Ana (1).csv", "practice-Ana(2).csv", "practice-Ana-3.csv",
// "practice-Ana - Copy.csv"), are Ana's; ana.csv is ana's. "" for a name
// that says nothing of a child: "practice.csv", "practice (3).csv", the
// names of folders a file lands in ("Downloads.csv"), a date.
std::string name_in_file_name(std::string_view file_name);
// The child's name a folder's name holds, as for a file's (without its
// extension): "Ana", "Ana (2)" are Ana's; "" for "Downloads", "Desktop",
// "shirewise" (the game's data folder), "practice (3)", "2027-03-01".
std::string name_in_folder_name(std::string_view folder_name);

// The name of the child whose game is the newest of the log's games that
// stands on the honor rolls given (file name, such as "hallfame.a99", and its
// bytes): a finished game's points, right answers and problems, worked out
// from its cards, found on the roll of its operation and range (of equal
// entries the lowest, as a new score ranks below older equal ones), as UTF-8.
// "" when no game of the log stands on them (none earned a place, or the
// rolls were started afresh).
std::string name_on_rolls(const practice::PracticeLog& log,
                          const std::vector<std::pair<std::string, std::string>>& tables);

// The file name a child's log is saved under: "practice-Ana.csv" (a
// character no file system takes, such as "/" or ":", as "_"; of a name
// longer than 64 bytes its first 64, whole characters), or "practice.csv"
// with no name. name_in_file_name reads the name back.
std::string log_file_name(std::string_view child_name);

// One child of a class: its name and the logs that are its (their indexes).
struct ChildLogs {
  std::string name;
  std::vector<std::size_t> logs;
};
// The logs of a class by child: logs of the same name make one child, in the
// order of their first log; a log of no name ("") is a child of its own,
// named "Child 1", "Child 2" ... in order (a number another child's name
// holds already is skipped).
std::vector<ChildLogs> group_by_child(const std::vector<std::string>& names);

}  // namespace report
