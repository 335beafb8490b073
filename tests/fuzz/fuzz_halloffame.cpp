// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the hall-of-fame loader with files of any content and length: the
// table loads with sound names, the review draws it inside its own columns,
// and a ranking over it writes a sound 270-byte table that loads back as is.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "records/records.h"
#include "screens/screens.h"
#include "state/record.h"

namespace {

// Stops the run with a message when a property does not hold.
void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz_halloffame: %s\n", what);
  std::abort();
}

// A private temporary directory that is the current directory while one
// input runs, so that the fuzzer's own corpus and artifact paths keep working.
class InTempDir {
 public:
  InTempDir() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir()); }
  ~InTempDir() { std::filesystem::current_path(previous_); }
  InTempDir(const InTempDir&) = delete;
  InTempDir& operator=(const InTempDir&) = delete;

 private:
  // Creates the directory at the first call; it is removed at exit.
  static const std::string& dir() {
    static const std::string path = [] {
      // A table is flushed to disk at every ranking: in memory (/dev/shm)
      // that costs nothing, so the fuzzer keeps its pace.
      std::error_code ec;
      const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
      std::string pattern = (base / "shirewise-fuzz-XXXXXX").string();
      require(mkdtemp(pattern.data()) != nullptr, "no temporary directory");
      return pattern;
    }();
    static const bool cleanup = (std::atexit([] {
                                   std::error_code ec;
                                   std::filesystem::remove_all(path, ec);
                                 }),
                                 true);
    (void)cleanup;
    return path;
  }
  std::filesystem::path previous_;
};

// Writes bytes to a file of the current directory.
void write_bytes(const char* file, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(file, "wb");
  require(f != nullptr, "cannot write the input file");
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Reads a whole file of the current directory.
// How many files this process has open.
int open_files() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

std::vector<std::uint8_t> read_bytes(const char* file) {
  std::vector<std::uint8_t> out;
  std::FILE* f = std::fopen(file, "rb");
  if (f == nullptr) return out;
  for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<std::uint8_t>(c));
  std::fclose(f);
  return out;
}

// Checks that every name slot holds at most 20 characters with zeros behind.
void require_sound_names(const GameRecord& g) {
  for (int i = 0; i < 10; ++i) {
    const std::size_t len = strnlen(g.fame.names[i], 21);
    require(len <= 20, "a name of more than 20 characters");
    for (std::size_t k = len; k < 21; ++k) require(g.fame.names[i][k] == 0, "bytes behind a name's terminator");
  }
}

// Checks that each place whose row fits the table's 30 columns shows the row
// format byte for byte (every byte of a name as its glyph) from column `left`
// of screen row `first_row` + place on.
void require_rows_shown(const GameRecord& g, int first_row, int left) {
  for (int i = 0; i < 10; ++i) {
    char text[96];
    const int n = std::snprintf(text, sizeof text, "  %13s  %2d/%2d  %3d", g.fame.names[i], g.fame.rights[i],
                                g.fame.problems[i], g.fame.points[i]);
    if (n < 0 || n >= 30) continue;
    std::string expected(text, static_cast<std::size_t>(n));
    expected.resize(30, ' ');
    require(host::row_text(first_row + i, left, left + 29) == expected, "a row does not show its place as it is");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InTempDir in_temp_dir;
  GameRecord g;  // a fresh run
  con::reset();
  host::HeadlessHost host;
  const int files_at_start = open_files();

  write_bytes("hallfame.a19", data, size);
  g.settings.operation = Operation::add;
  g.settings.range = 20;
  g.score.right_answers = 3;
  g.settings.problem_count = 5;
  load_hall_of_fame(g);
  require(open_files() == files_at_start, "the stream stays open after loading");
  require_sound_names(g);

  // The review form of the table stays inside columns 49-78, rows 14-24.
  con::window(1, 1, 80, 25);
  con::textattr(0x07);
  con::clrscr();
  draw_fame_table(g, 49, 13, 78, 13, 1, FameForm::review);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      if (col < 49 || col > 78 || row < 14 || row > 24)
        require(host::char_at(col, row) == ' ' && host::attr_at(col, row) == 0x07, "drawing outside the table");
  require_rows_shown(g, 15, 49);

  // A ranking over the damaged table writes a sound one.
  // The highest score ranks when some place has fewer points.
  const bool ranks = std::any_of(g.fame.points, g.fame.points + 10, [](std::int16_t p) { return p < 32767; });
  host.type("F");
  host.keys({kw::enter, kw::enter});
  try {
    rank_new_score(g, 32767);
  } catch (const host::ScriptExhausted&) {
    require(false, "the honor roll waited for more keys");
  }
  require(open_files() == files_at_start, "the stream stays open after ranking");
  const std::vector<std::uint8_t> written = read_bytes("hallfame.a19");
  if (!ranks) {
    require(written.size() == size && (size == 0 || std::memcmp(written.data(), data, size) == 0),
            "a table turned away was changed");
    return 0;
  }
  require(written.size() == 270, "the ranked table is not 270 bytes");
  require(g.fame.points[g.fame.new_place] == 32767 && g.fame.rights[g.fame.new_place] == 3 &&
              g.fame.problems[g.fame.new_place] == 5 && std::strcmp(g.fame.names[g.fame.new_place], "F") == 0,
          "the new entry is not in the table");
  require_rows_shown(g, 6, 26);

  std::int16_t p[10], r[10], m[10];
  char n[10][21];
  std::memcpy(p, g.fame.points, sizeof p);
  std::memcpy(r, g.fame.rights, sizeof r);
  std::memcpy(m, g.fame.problems, sizeof m);
  std::memcpy(n, g.fame.names, sizeof n);
  load_hall_of_fame(g);
  require(std::memcmp(p, g.fame.points, sizeof p) == 0 && std::memcmp(r, g.fame.rights, sizeof r) == 0 &&
              std::memcmp(m, g.fame.problems, sizeof m) == 0 && std::memcmp(n, g.fame.names, sizeof n) == 0,
          "the written table does not load back as it was");
  return 0;
}
