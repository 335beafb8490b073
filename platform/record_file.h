// SPDX-License-Identifier: GPL-3.0-or-later
// Record files: the small files the program keeps in its folder (the speaker
// switch, the hall-of-fame tables, the practice log, the report), opened and
// written so that no file found there can trap the program or turn its
// writes against another file.
//
// - A record file is opened without following a symbolic link and without
//   waiting on a pipe, and only a regular file is used.
// - A read-only record file (no write bit in its mode) is never written, by
//   anyone: for the system administrator too.
// - A file replaced whole is written to a new file beside it, flushed to
//   disk and renamed over the old one, so that a power cut, a full disk or a
//   kill at any moment leaves the old file or the new one, never a mix.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string_view>

namespace recfile {

// Opens the record file `path` with `flags` (O_RDONLY, O_WRONLY or O_RDWR with
// O_APPEND, O_CREAT or O_EXCL as the caller needs; a file made gets `mode`
// less the umask). Returns the descriptor, or -1 with errno: ELOOP for a
// symbolic link, EISDIR for a directory, EINVAL for any other file that is
// not a regular one (a pipe, a device, a socket).
int open_record(const char* path, int flags, mode_t mode = 0666);

// Whether the open record file may be written: its mode has a write bit.
bool may_write(int fd);

// Writes all `n` bytes at the file's position; false with errno on failure
// (ENOSPC for a write that took nothing).
bool write_all(int fd, const void* bytes, std::size_t n);

// Whether a new file may be made in the folder of `path`.
bool folder_takes_new_files(const char* path);

// Opens the record file `path` for reading and writing and takes an
// exclusive lock on it that holds across put_whole's replacement: a program
// that waited for the lock on a file replaced meanwhile opens the new one and
// waits again. Returns the descriptor holding the lock (closing releases it),
// or -1 with errno: ENOENT when there is no such file, EACCES when it is
// read-only, or open_record's reasons.
int lock_record(const char* path);

// How put_whole puts its new file in place.
enum class Placing : unsigned char {
  replace,  // over the file at the path, if there is one
  create,   // only where there is none: EEXIST otherwise
};

// Writes `bytes` to a new file in the folder of `path`, flushes it to disk,
// puts it in place of `path` and flushes the folder. The new file takes the
// permissions and the group of `like` (the file it replaces; the owner too
// when the system administrator writes it), or 0666 less the umask when
// `like` is null. Returns 0, or the errno of the failure, which leaves `path`
// as it was and no new file behind: EACCES or EPERM when the folder takes no
// new file or refuses the rename (a read-only or a sticky folder).
int put_whole(const char* path, std::string_view bytes, Placing placing, const struct stat* like);

// The steps of put_whole, in order, for tests that end the program at each.
enum class WriteStep : unsigned char { temp_made, temp_written, temp_flushed, placed, folder_flushed };
// Calls `hook` after each step of every put_whole from now on (null: none).
void set_write_step_hook(void (*hook)(WriteStep));

}  // namespace recfile
