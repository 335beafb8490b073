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
void load_switch() {
  const int byte = std::fgetc(record_file);
  if (byte != EOF) g.speaker_on = byte != 0 ? 1 : 0;
}

}  // namespace

// Loads (save 0) or stores (save 1) the speaker switch; a missing file is created holding the switch.
void load_or_save_settings(char save) {
  record_file = nullptr;
  record_file = std::fopen("setup.dat", "rb+");
  if (record_file != nullptr) {
    if (save == 0) {
      load_switch();
    } else if (save == 1) {
      std::fputc(static_cast<unsigned char>(g.speaker_on), record_file);
    }
  } else {
    // Create only a file that is not there: "x" refuses to replace one that
    // could not be opened for another reason (no permission, a directory).
    record_file = std::fopen("setup.dat", "wb+x");
    if (record_file != nullptr) {
      std::fseek(record_file, 0, SEEK_SET);
      std::fputc(static_cast<unsigned char>(g.speaker_on), record_file);
    } else if (save == 0) {
      record_file = std::fopen("setup.dat", "rb");
      if (record_file == nullptr) return;
      load_switch();
    } else {
      return;
    }
  }
  std::rewind(record_file);
  std::fclose(record_file);
  record_file = nullptr;
}
