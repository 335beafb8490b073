// The settings file setup.dat: its first byte is the speaker switch.
//
// Only the first byte is read or written and the file is never truncated, so
// bytes behind it stay as they are. A first byte other than 0 counts as 1
// (sounds on, the default), so the switch always holds 0 or 1 and the main
// menu's speaker entry always works; the file itself is left alone until the
// player uses the switch. A file that is there but may not be written is
// still read on loading. When the file can neither be opened nor created
// (a write-protected directory), the switch keeps its value in memory.
#include <cstdio>

#include "records/records.h"
#include "state/record.h"

namespace {

// Reads the first byte of the open file into the switch; an empty file gives nothing.
void load_switch(Settings& settings, std::FILE* file) {
  const int byte = std::fgetc(file);
  if (byte != EOF) settings.speaker_on = byte != 0 ? 1 : 0;
}

// Writes the switch as the first byte of the open file.
void store_switch(const Settings& settings, std::FILE* file) {
  std::fputc(static_cast<unsigned char>(settings.speaker_on), file);
}

// Rewinds and closes the file.
void close_settings(std::FILE* file) {
  std::rewind(file);
  std::fclose(file);
}

// Creates setup.dat holding the switch when there is none: "x" refuses to
// replace one that could not be opened for another reason (no permission, a
// directory). Returns whether it was made.
bool create_settings(const Settings& settings) {
  std::FILE* file = std::fopen("setup.dat", "wb+x");
  if (file == nullptr) return false;
  std::fseek(file, 0, SEEK_SET);
  store_switch(settings, file);
  close_settings(file);
  return true;
}

}  // namespace

// Loads the speaker switch; a missing file is created holding the switch.
void load_settings(GameRecord& g) {
  if (std::FILE* file = std::fopen("setup.dat", "rb+")) {
    load_switch(g.settings, file);
    close_settings(file);
    return;
  }
  if (create_settings(g.settings)) return;
  // A file that is there but may not be written is still read.
  std::FILE* file = std::fopen("setup.dat", "rb");
  if (file == nullptr) return;
  load_switch(g.settings, file);
  close_settings(file);
}

// Stores the speaker switch; a missing file is created holding it.
void save_settings(GameRecord& g) {
  if (std::FILE* file = std::fopen("setup.dat", "rb+")) {
    store_switch(g.settings, file);
    close_settings(file);
    return;
  }
  create_settings(g.settings);
}
