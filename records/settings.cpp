// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file setup.dat: its first byte is the speaker switch.
//
// Only the first byte is read or written and the file is never truncated, so
// bytes behind it stay as they are. A first byte other than 0 counts as 1
// (sounds on, the default), so the switch always holds 0 or 1 and the main
// menu's speaker entry always works; the file itself is left alone until the
// player uses the switch. A read-only file is still read on loading and never
// written. Only a regular file of its own is used: a link, a pipe or a
// directory in its place is neither read nor written nor replaced, and the
// switch keeps its value in memory, as it does when the file can neither be
// opened nor created (a write-protected directory).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/record_file.h"
#include "records/records.h"
#include "state/record.h"

namespace {

constexpr const char* kSettingsFile = "setup.dat";

// Reads the first byte of the open file into the switch; an empty file gives nothing.
void load_switch(Settings& settings, int fd) {
  unsigned char byte = 0;
  ssize_t n = 0;
  while ((n = ::pread(fd, &byte, 1, 0)) < 0 && errno == EINTR) {
  }
  if (n == 1) settings.speaker_on = byte != 0 ? 1 : 0;
}

// Writes the switch as the first byte of the open file; false when it could not.
bool store_switch(const Settings& settings, int fd) {
  const auto byte = static_cast<unsigned char>(settings.speaker_on);
  ssize_t n = 0;
  while ((n = ::pwrite(fd, &byte, 1, 0)) < 0 && errno == EINTR) {
  }
  return n == 1;
}

// Creates setup.dat holding the switch when there is none ("x" refuses one
// made meanwhile). A file that could not take its byte (a full disk) is
// removed again rather than left empty.
void create_settings(const Settings& settings) {
  const int fd = recfile::open_record(kSettingsFile, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) return;
  const bool stored = store_switch(settings, fd);
  ::close(fd);
  if (!stored) ::unlink(kSettingsFile);
}

}  // namespace

// Loads the speaker switch; a missing file is created holding the switch.
void load_settings(GameRecord& g) {
  const int fd = recfile::open_record(kSettingsFile, O_RDONLY);
  if (fd >= 0) {
    load_switch(g.settings, fd);
    ::close(fd);
    return;
  }
  if (errno == ENOENT) create_settings(g.settings);
}

// Stores the speaker switch; a missing file is created holding it.
void save_settings(GameRecord& g) {
  const int fd = recfile::open_record(kSettingsFile, O_WRONLY);
  if (fd >= 0) {
    if (recfile::may_write(fd)) store_switch(g.settings, fd);
    ::close(fd);
    return;
  }
  if (errno == ENOENT) create_settings(g.settings);
}
