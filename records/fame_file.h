// SPDX-License-Identifier: GPL-3.0-or-later
// The hall-of-fame files on disk: read without making anything, and replaced
// whole under a lock, so that two games finishing at once both keep their
// entries and a crash at any moment leaves the old table or the new one.
#pragma once

#include <functional>
#include <optional>
#include <string>

// How a table file stands for a ranking.
enum class FameFile : unsigned char {
  writable,  // a regular file this program may write
  absent,    // no file yet, in a folder that takes a new one
  refused,   // a link, a pipe, a directory, a read-only file, or none where none can be made
};

// Reads the first 270 bytes of the table file (fewer from a shorter one, none
// when there is none) into `bytes`, making nothing; returns how it stands.
FameFile read_fame_file(const char* file, std::string* bytes);

// What a writer makes of the table a file holds now (its first 270 bytes, none
// when there is no file): the new table's bytes, or nullopt to leave the file.
using FameUpdate = std::function<std::optional<std::string>(const std::string& now)>;

// Replaces the table file by what `update` makes of the bytes it holds, read
// again under the table's lock. Returns 0 (written, or left by `update`) or
// the errno of the failure, which leaves the file as it was.
int update_fame_file(const char* file, const FameUpdate& update);
