// SPDX-License-Identifier: GPL-3.0-or-later
// Hall-of-fame files: ranking, the file format, damaged files, two writers.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>

#include "platform/conio.h"
#include "platform/record_file.h"
#include "records/records.h"
#include "state/record.h"
#include "tests/records/support.h"
#include "tests/support/fixture.h"

using rec::Place;
using test::RunResult;

namespace {

// Drives ranking, loading, resetting and drawing of hall-of-fame tables against real files, with
// the player's keys scripted. A test usually writes a table with the rec helpers, calls game() to
// set the operation and range that pick the file, queues its keys, then runs rank_new_score. The
// keys must be queued before the run, since the honor roll takes them while the call is under way.
// Results are checked in two places that have to agree: the bytes left on disk and the table in
// g.fame. The last tests change the file while the honor roll is up, to check what is merged at
// writing time.
class HallOfFameTest : public test::ProgramTest {
 protected:
  // Sets the game a ranking is for.
  void game(char type, std::int16_t size, std::int16_t right, std::int16_t problem_count) {
    // Operation and range together choose the file, so '+' with 10 means hallfame.a09 and '-' with
    // 20 means hallfame.s19. The right answers and the problem count are stored with the entry but
    // play no part in its place.
    g.settings.operation = operation_of_sign(type);
    g.settings.range = size;
    g.score.right_answers = right;
    g.settings.problem_count = problem_count;
  }
  // Queues a typed name, Enter, and the key that ends the honor roll.
  void name_keys(const char* typed) {
    // Two Enters are needed: the first ends the name, the second leaves the honor roll. A test
    // that expects no place must not call this, or the keys stay in the script.
    host.type(typed);
    host.key(kw::enter);
    host.key(kw::enter);
  }
};

// ---- Ranking ----

struct RankCase {
  // One score ranked into one table. The place counts from 0, so 9 is the tenth.
  const char* what;
  std::optional<std::vector<std::int16_t>> before;  // points of the file; nullopt = no file; {} = empty file
  std::int16_t score;
  int place;                        // -1: no place, nothing shown
  std::vector<std::int16_t> after;  // points in the file afterwards (when placed)
};

// Two rules decide a place, in this order. A score below the tenth place is turned away; otherwise
// it takes the first place with fewer points, and gets none if there is no such place. In order,
// 40 into 50 40 40 30 passes both older 40s and lands at 3. Out of order, 10 against a tenth of 10
// still finds the 5 at place 2, while 8 is refused by the tenth place although that same 5 is
// lower.
const RankCase rank_cases[] = {
    {"empty file, positive score", std::vector<std::int16_t>{}, 25, 0, {25, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"no file, positive score", std::nullopt, 30, 0, {30, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"no file, negative score", std::nullopt, -5, -1, {}},
    {"no file, score 0 ties the fresh tenth place", std::nullopt, 0, -1, {}},
    {"below the tenth place", std::vector<std::int16_t>{50, 40, 40, 30, 30, 30, 20, 20, 10, 10}, 5, -1, {}},
    {"equal to the tenth place is turned away",
     std::vector<std::int16_t>{50, 40, 40, 30, 30, 30, 20, 20, 10, 10},
     10,
     -1,
     {}},
    {"ranks below older equal scores",
     std::vector<std::int16_t>{50, 40, 40, 30, 30, 30, 20, 20, 10, 10},
     40,
     3,
     {50, 40, 40, 40, 30, 30, 30, 20, 20, 10}},
    {"above the first place",
     std::vector<std::int16_t>{50, 40, 40, 30, 30, 30, 20, 20, 10, 10},
     60,
     0,
     {60, 50, 40, 40, 30, 30, 30, 20, 20, 10}},
    {"just above the tenth place",
     std::vector<std::int16_t>{50, 40, 40, 30, 30, 30, 20, 20, 15, 10},
     11,
     9,
     {50, 40, 40, 30, 30, 30, 20, 20, 15, 11}},
    {"negative places",
     std::vector<std::int16_t>{9, 8, 7, 6, 5, 4, 3, 2, -5, -300},
     0,
     8,
     {9, 8, 7, 6, 5, 4, 3, 2, 0, -5}},
    {"all places equal, the same score", std::vector<std::int16_t>{20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, 20, -1, {}},
    {"all places equal, one point more",
     std::vector<std::int16_t>{20, 20, 20, 20, 20, 20, 20, 20, 20, 20},
     21,
     0,
     {21, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
    // Damaged tables out of order: the first place with fewer points counts.
    {"out of order, equal to the tenth place",
     std::vector<std::int16_t>{50, 40, 5, 30, 30, 30, 20, 20, 10, 10},
     10,
     2,
     {50, 40, 10, 5, 30, 30, 30, 20, 20, 10}},
    {"out of order, below the tenth place",
     std::vector<std::int16_t>{50, 40, 5, 30, 30, 30, 20, 20, 10, 10},
     8,
     -1,
     {}},
    {"out of order, above the tenth place",
     std::vector<std::int16_t>{50, 2, 40, 30, 30, 30, 20, 20, 10, 1},
     35,
     1,
     {50, 35, 2, 40, 30, 30, 30, 20, 20, 10}},
};

TEST_F(HallOfFameTest, RankingTable) {
  for (const RankCase& c : rank_cases) {
    SCOPED_TRACE(c.what);
    // The cases share one directory, so a table left by the case before would be ranked into by a
    // "no file" case.
    std::filesystem::remove("hallfame.a09");
    g.fame = FameTable{};
    std::vector<Place> old;
    if (c.before) {
      // An empty list makes a file of zero bytes, which is a different case from having no file:
      // after a refused score the first must still exist and the second must still be missing.
      if (c.before->empty()) {
        test::write_file("hallfame.a09", {});
      } else {
        // numbered() gives the places different names and right counts, so that places with equal
        // points can still be told apart when the shift is checked below.
        old = rec::numbered(*c.before);
        test::write_file("hallfame.a09", rec::bytes_of(old));
      }
    }
    // Taken before the run, so that a refused score can be shown to have left the file byte for
    // byte as it was.
    const auto bytes_before = test::read_file("hallfame.a09");
    game('+', 10, 4, 5);
    // Keys are queued only when the honor roll is expected. If it then fails to appear, they are
    // left over and the script_left check reports it.
    if (c.place >= 0) name_keys("Neo");
    const RunResult r = test::run([&] { rank_new_score(g, c.score); });
    ASSERT_EQ(r.end, RunResult::End::returned);
    EXPECT_EQ(host.script_left(), 0u) << "honor roll shown or not as expected";
    if (c.place < 0) {
      EXPECT_EQ(test::file_exists("hallfame.a09"), c.before.has_value()) << "a table is made only when one is written";
      EXPECT_EQ(test::read_file("hallfame.a09"), bytes_before);
      continue;
    }
    ASSERT_TRUE(test::file_exists("hallfame.a09"));
    EXPECT_EQ(g.fame.new_place, c.place);
    const auto bytes = test::read_file("hallfame.a09");
    ASSERT_EQ(bytes.size(), 270u);
    const auto now = rec::places_of(bytes);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(now[i].points, c.after[i]) << "place " << i;
    EXPECT_EQ(now[c.place], (Place{c.score, 4, 5, "Neo"}));
    // Every other place moved whole, and the former tenth place is gone.
    if (!old.empty()) {
      // Places above the new one stay put and those below move down by one. With a new entry at 3,
      // old place 3 is found at 4 and old place 8 at 9, while old place 9 has nowhere to go.
      for (int i = 0; i < c.place; ++i) EXPECT_EQ(now[i], old[i]);
      for (int i = c.place + 1; i < 10; ++i) EXPECT_EQ(now[i], old[i - 1]);
    } else {
      for (int i = 1; i < 10; ++i) EXPECT_EQ(now[i], Place{});
    }
    EXPECT_EQ(rec::memory(g.fame), now) << "the table in memory is what was written";
  }
}

// Score 5 beats the zeros of a fresh table, so each of these games makes its own file and shows
// the honor roll under its own heading.
TEST_F(HallOfFameTest, EachGameRanksIntoTheFileOfItsOperationAndRange) {
  const struct {
    char type;
    std::int16_t size;
    const char* file;
    const char* heading;
  } cases[] = {
      {'+', 10, "hallfame.a09", "ADDITION - up to 9"},       {'+', 20, "hallfame.a19", "ADDITION--up to 19"},
      {'+', 100, "hallfame.a99", "ADDITION--10 to 99"},      {'-', 10, "hallfame.s09", "SUBTRACTION -- up to 9"},
      {'-', 20, "hallfame.s19", "SUBTRACTION - up to 19"},   {'-', 100, "hallfame.s99", "SUBTRACTION - 10 to 99"},
      {'x', 10, "hallfame.m09", "MULTIPLICATION - up to 9"}, {'/', 100, "hallfame.d99", "DIVISION--10 to 99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    game(c.type, c.size, 1, 5);
    name_keys("x");
    bool heading_seen = false;
    // The heading is gone from view once the roll closes, so it is looked for on each frame and
    // the result is kept once found.
    host.on_frame = [&] {
      heading_seen = heading_seen || host::row_text(4, 26, 55).find(c.heading) != std::string::npos;
    };
    ASSERT_EQ(test::run([&] { rank_new_score(g, 5); }).end, RunResult::End::returned);
    // The callback holds references to heading_seen and c, which end with this pass of the loop.
    // It must be removed before then, or a later frame would use dead variables.
    host.on_frame = nullptr;
    EXPECT_TRUE(heading_seen);
    EXPECT_EQ(test::read_file(c.file).size(), 270u);
  }
  // Eight games leave exactly eight directory entries, so no game wrote to a second table and no
  // helper file stayed behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 8);
}

// ---- The bytes of the file ----

TEST_F(HallOfFameTest, FileBytesAfterARankingWithATypedName) {
  game('-', 20, 7, 10);
  name_keys("Bartholomew!");  // 12 characters, the most the honor roll takes
  ASSERT_EQ(test::run([&] { rank_new_score(g, 35); }).end, RunResult::End::returned);

  // The file is four blocks, not ten records: ten 2-byte points from byte 0, ten right counts from
  // 20, ten problem counts from 40, and ten 21-byte name slots from 60, which makes 60 + 210 =
  // 270. The first place therefore has its numbers at 0, 20 and 40.
  std::vector<unsigned char> expected(270, 0);
  expected[0] = 35;
  expected[20] = 7;
  expected[40] = 10;
  const std::string typed = "Bartholomew!";
  std::copy(typed.begin(), typed.end(), expected.begin() + 60);  // 12 bytes, then 9 zeros
  // A fresh place is named with two spaces rather than an empty string. The second place's slot
  // starts at 60 + 21 = 81.
  for (int i = 1; i < 10; ++i) {
    expected[60 + 21 * i] = ' ';
    expected[60 + 21 * i + 1] = ' ';
  }
  EXPECT_EQ(test::read_file("hallfame.s19"), expected);
}

TEST_F(HallOfFameTest, IntegersAreSignedLowByteFirst) {
  // The values cover both signs and both bytes. The new 32767 goes on top and pushes -32768 out,
  // so the last value written is -256, or 0xFF00, stored as 00 FF; 1000 is 0x03E8, stored as E8
  // 03.
  std::vector<Place> old = rec::numbered({1000, 300, 2, 1, 0, -1, -2, -3, -256, -32768});
  old[0].rights = 0x1234;
  test::write_file("hallfame.a99", rec::bytes_of(old));
  game('+', 100, 20, 20);
  name_keys("Max");
  ASSERT_EQ(test::run([&] { rank_new_score(g, 32767); }).end, RunResult::End::returned);
  const auto b = test::read_file("hallfame.a99");
  ASSERT_EQ(b.size(), 270u);
  const std::vector<unsigned char> pts(b.begin(), b.begin() + 20);
  EXPECT_EQ(pts, (std::vector<unsigned char>{0xFF, 0x7F, 0xE8, 0x03, 0x2C, 0x01, 0x02, 0x00, 0x01, 0x00,
                                             0x00, 0x00, 0xFF, 0xFF, 0xFE, 0xFF, 0xFD, 0xFF, 0x00, 0xFF}));
  // The old first place is now the second, so its right count sits at 20 + 2 = 22. Finding 0x1234
  // there shows that the counts move along with the points and use the same byte order.
  EXPECT_EQ(b[22], 0x34);
  EXPECT_EQ(b[23], 0x12);
}

TEST_F(HallOfFameTest, ResetWritesTheFreshTableAndTruncates) {
  // The file starts at 400 bytes so that a reset which merely wrote over the first 270 would leave
  // a tail and fail the comparison.
  std::vector<unsigned char> long_file = rec::bytes_of(rec::numbered({9, 8, 7}));
  long_file.resize(400, 0xAB);
  test::write_file("hallfame.d19", long_file);
  write_fresh_hall_of_fame(g, "hallfame.d19");
  EXPECT_EQ(test::open_files(), files_at_start);
  EXPECT_EQ(test::read_file("hallfame.d19"), rec::bytes_of({}));
  EXPECT_EQ(rec::memory(g.fame), rec::ten({}));
  EXPECT_EQ(rec::open_descriptors_to("hallfame.d19"), 0);
}

// ---- Loading ----

TEST_F(HallOfFameTest, LoadingAMissingFileMakesNone) {
  game('+', 20, 0, 0);
  g.fame.points[3] = 99;  // anything left from before is cleared
  // Loading takes the file name from the settings, so game() has to come first. A missing file
  // counts as a fresh table.
  load_hall_of_fame(g);
  EXPECT_EQ(rec::memory(g.fame), rec::ten({}));
  EXPECT_FALSE(test::file_exists("hallfame.a19")) << "a table is made only when one is written";
  EXPECT_EQ(test::open_files(), files_at_start);
  EXPECT_EQ(rec::open_descriptors_to("hallfame.a19"), 0);
}

// A file of `length` bytes cut from a full table.
std::vector<unsigned char> cut(const std::vector<Place>& places, std::size_t length) {
  auto b = rec::bytes_of(places);
  b.resize(length);
  return b;
}

// Loading takes values in file order until the bytes run out, and what was not reached keeps its
// fresh value. Half an integer is dropped, but a partly present name is kept: at 60 + 63 + 2 = 125
// bytes the fourth name is still "p4", and one byte less leaves "p".
TEST_F(HallOfFameTest, ShortFilesLoadWhatTheyHold) {
  const auto full = rec::numbered({90, 80, 70, 60, 50, 40, 30, 20, 10, 5});
  const struct {
    const char* what;
    std::size_t length;
    std::vector<Place> expected;
  } cases[] = {
      {"one byte: half a value is not read", 1, rec::ten({})},
      {"the points and one byte more", 21,
       [&] {
         auto t = rec::ten({});
         for (int i = 0; i < 10; ++i) t[i].points = full[i].points;
         return t;
       }()},
      {"all numbers, no names", 60,
       [&] {
         auto t = full;
         for (auto& p : t) p.name = "  ";
         return t;
       }()},
      {"a name slot cut after two bytes", 60 + 21 * 3 + 2,
       [&] {
         auto t = full;
         t[3].name = "p4";
         for (int i = 4; i < 10; ++i) t[i].name = "  ";
         return t;
       }()},
      {"a name slot cut after one byte", 60 + 21 * 3 + 1,
       [&] {
         auto t = full;
         t[3].name = "p";
         for (int i = 4; i < 10; ++i) t[i].name = "  ";
         return t;
       }()},
      {"the whole table", 270, full},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::write_file("hallfame.a09", cut(full, c.length));
    game('+', 10, 0, 0);
    load_hall_of_fame(g);
    EXPECT_EQ(rec::memory(g.fame), c.expected);
    EXPECT_EQ(test::read_file("hallfame.a09").size(), c.length) << "loading never writes";
  }
}

TEST_F(HallOfFameTest, NameSlotsWithoutTerminatorBecomeTwentyCharacters) {
  auto b = rec::bytes_of(rec::numbered({3, 2, 1}));
  // These 21 bytes run from A to U. A name holds at most 20 characters, because the last byte of
  // its slot is kept for the zero, so U is lost on loading.
  for (int k = 0; k < 21; ++k) b[60 + k] = static_cast<unsigned char>('A' + k);            // no zero at all
  for (int k = 0; k < 21; ++k) b[60 + 21 + k] = static_cast<unsigned char>(0xB0 + k % 3);  // CP437 shades
  b[60 + 42 + 2] = 0;                                                                      // junk behind a zero
  for (int k = 3; k < 21; ++k) b[60 + 42 + k] = 'z';
  // The length is 60 + 189 + 7 = 256, so the tenth slot ends after seven bytes and loading itself
  // has to supply the terminator.
  b.resize(60 + 21 * 9 + 7);  // the last slot cut off without a zero
  for (int k = 0; k < 7; ++k) b[60 + 21 * 9 + k] = 'Q';
  test::write_file("hallfame.a09", b);
  game('+', 10, 0, 0);
  load_hall_of_fame(g);
  EXPECT_EQ(std::string(g.fame.names[0]), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(std::string(g.fame.names[1]).size(), 20u);
  EXPECT_EQ(std::string(g.fame.names[2]), "p3");
  EXPECT_EQ(std::string(g.fame.names[9]), "QQQQQQQ");
  // Checks the whole slot and not just the string, so the z bytes behind "p3" must be gone from
  // memory as well. Otherwise they would go back to disk with the next ranking.
  for (int i = 0; i < 10; ++i) {
    const auto* slot = reinterpret_cast<const unsigned char*>(g.fame.names[i]);
    const std::size_t len = std::string(g.fame.names[i]).size();
    for (std::size_t k = len; k < 21; ++k) EXPECT_EQ(slot[k], 0) << "slot " << i << " byte " << k;
  }

  // The next ranking writes a sound table: terminated names, zeros behind them.
  name_keys("Ivy");
  // The points are 3, 2, 1 and then zeros. A score of 2 ranks below the older 2 and takes place 2,
  // which moves "p3" and its slot to place 3.
  ASSERT_EQ(test::run([&] { rank_new_score(g, 2); }).end, RunResult::End::returned);
  const auto w = test::read_file("hallfame.a09");
  ASSERT_EQ(w.size(), 270u);
  EXPECT_EQ(rec::places_of(w)[0].name, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(w[60 + 20], 0);
  EXPECT_EQ(rec::places_of(w)[2].name, "Ivy");
  EXPECT_EQ(rec::places_of(w)[3].name, "p3");
  for (int k = 2; k < 21; ++k) EXPECT_EQ(w[60 + 21 * 3 + k], 0) << "byte " << k << " of the p3 slot";
}

TEST_F(HallOfFameTest, AnOversizedTableIsWrittenBackAsTheTableAlone) {
  auto b = rec::bytes_of(rec::numbered({30, 20}));
  b.insert(b.end(), {'t', 'a', 'i', 'l'});
  test::write_file("hallfame.a09", b);
  game('+', 10, 5, 5);
  name_keys("Ed");
  ASSERT_EQ(test::run([&] { rank_new_score(g, 25); }).end, RunResult::End::returned);
  const auto w = test::read_file("hallfame.a09");
  ASSERT_EQ(w.size(), 270u) << "the bytes behind the table are not kept";
  EXPECT_EQ(rec::places_of(w)[0], rec::numbered({30, 20})[0]);
  EXPECT_EQ(rec::places_of(w)[1], (Place{25, 5, 5, "Ed"}));
  EXPECT_EQ(rec::places_of(w)[2], rec::numbered({30, 20})[1]);
}

TEST_F(HallOfFameTest, ShortFileGetsTheFullTableAtTheNextRanking) {
  // 37 bytes are the 20 of the points and 17 of the right counts: eight whole counts and half of
  // the ninth. Problem counts and names are therefore fresh in the result, even for the two old
  // entries.
  test::write_file("hallfame.a09", cut(rec::numbered({30, 20}), 37));
  game('+', 10, 5, 5);
  name_keys("Ed");
  ASSERT_EQ(test::run([&] { rank_new_score(g, 25); }).end, RunResult::End::returned);
  const auto w = test::read_file("hallfame.a09");
  ASSERT_EQ(w.size(), 270u);
  auto expected =
      rec::ten({{30, 1, 0, "  "}, {25, 5, 5, "Ed"}, {20, 2, 0, "  "}});  // 37 bytes: points and eight right counts
  EXPECT_EQ(rec::places_of(w), expected);
}

TEST_F(HallOfFameTest, RandomDamagedFilesNeverBreakLoadingRankingOrDrawing) {
  // The fixed seed gives the same files on each run, so a failing round number can be reproduced.
  std::mt19937 gen(20240611);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    // Lengths run from 0 to 599, which takes in empty, cut, whole and oversized tables. At least
    // about a quarter of the bytes are zero, so that names also end at random points within their
    // slots.
    std::vector<unsigned char> b(gen() % 600);
    for (auto& byte : b) byte = static_cast<unsigned char>(gen() % 4 == 0 ? 0 : gen());
    test::write_file("hallfame.a19", b);
    game('+', 20, 3, 5);
    load_hall_of_fame(g);
    for (int i = 0; i < 10; ++i) EXPECT_LE(std::string(g.fame.names[i]).size(), 20u);

    // The review form of the table stays inside its own columns and rows.
    con::window(1, 1, 80, 25);
    con::textattr(0x07);
    con::clrscr();
    draw_fame_table(g, 49, 13, 78, 13, 1, FameForm::review);
    // The screen was cleared just before, so a character other than a space outside columns 49 to
    // 78 and rows 14 to 24 can only come from the drawing. The ten places take rows 15 to 24.
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        if (col < 49 || col > 78 || row < 14 || row > 24) {
          ASSERT_EQ(host::char_at(col, row), ' ') << col << "," << row;
        }
    // A row that fits its 30 columns shows the row format byte for byte.
    for (int i = 0; i < 10; ++i) {
      std::string expected = rec::row_of(g.fame.names[i], g.fame.rights[i], g.fame.problems[i], g.fame.points[i]);
      // Damaged numbers and long names can make a row of 30 characters or more; those are left to
      // the bounds check above. Shorter rows are padded with spaces to the full 30 columns before
      // comparing.
      if (expected.size() >= 30) continue;
      expected.resize(30, ' ');
      EXPECT_EQ(host::row_text(15 + i, 49, 78), expected) << "place " << i;
    }

    // The highest score ranks when some place has fewer points.
    const bool ranks = std::any_of(g.fame.points, g.fame.points + 10, [](std::int16_t p) { return p < 32767; });
    if (ranks) name_keys("R");
    const RunResult r = test::run([&] { rank_new_score(g, 32767); });
    ASSERT_EQ(r.end, RunResult::End::returned);
    EXPECT_EQ(host.script_left(), 0u);
    if (!ranks) continue;
    const auto w = test::read_file("hallfame.a19");
    ASSERT_EQ(w.size(), 270u);
    EXPECT_EQ(rec::places_of(w)[g.fame.new_place], (Place{32767, 3, 5, "R"}));
  }
}

// ---- Files that cannot be used ----

TEST_F(HallOfFameTest, AFileThatCannotBeOpenedOrCreatedIsLeftAlone) {
  std::filesystem::create_directory("hallfame.a09");  // neither "rb+" nor "wb+" can open it
  // A second table stands beside the unusable one to show that the ranking is not written to a
  // neighbouring file instead.
  const auto other = rec::bytes_of(rec::numbered({7, 6}));
  test::write_file("hallfame.a19", other);
  game('+', 10, 5, 5);
  RunResult r = test::run([&] { rank_new_score(g, 40); });
  EXPECT_EQ(r.end, RunResult::End::returned) << "nothing shown, no key needed";
  EXPECT_EQ(test::open_files(), files_at_start);
  EXPECT_TRUE(std::filesystem::is_directory("hallfame.a09"));
  EXPECT_EQ(test::read_file("hallfame.a19"), other);

  // The leftover 12 shows that the table in memory is cleared even when the file cannot be opened,
  // so an earlier game's places are not shown as this one's. The reset below must do the same.
  g.fame.points[0] = 12;
  load_hall_of_fame(g);
  EXPECT_EQ(rec::memory(g.fame), rec::ten({}));

  write_fresh_hall_of_fame(g, "hallfame.a09");
  EXPECT_EQ(test::open_files(), files_at_start);
  EXPECT_EQ(rec::memory(g.fame), rec::ten({}));
  EXPECT_TRUE(std::filesystem::is_directory("hallfame.a09"));
}

// ---- Two players in one directory ----

TEST_F(HallOfFameTest, AnEntryRankedMeanwhileByAnotherProgramIsKept) {
  const auto start = rec::numbered({50, 40, 30, 20, 10, 9, 8, 7, 6, 5});
  test::write_file("hallfame.a09", rec::bytes_of(start));
  game('+', 10, 5, 5);
  // While this player's honor roll is up, another program ranks 45 for Bob.
  host.key_when(
      [&] {
        // The name prompt appears after the table was first read and before the entry is written,
        // so a change made here is seen only if the file is read again at writing time. Returning
        // true releases the waiting key, the first letter of "Ann".
        if (!host::screen_contains("YOUR NAME:")) return false;
        auto other = start;
        other.insert(other.begin() + 1, Place{45, 9, 10, "Bob"});
        other.resize(10);
        test::write_file("hallfame.a09", rec::bytes_of(other));
        return true;
      },
      kw::ch('A'));
  host.type("nn");
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(test::run([&] { rank_new_score(g, 35); }).end, RunResult::End::returned);
  const auto now = rec::places_of(test::read_file("hallfame.a09"));
  // At first 35 would stand at place 2, behind 50 and 40. With Bob's 45 in the file it is ranked
  // anew and takes place 3, and the old 6 and 5 drop out.
  const std::vector<std::int16_t> pts = {50, 45, 40, 35, 30, 20, 10, 9, 8, 7};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(now[i].points, pts[i]) << i;
  EXPECT_EQ(now[1], (Place{45, 9, 10, "Bob"}));
  EXPECT_EQ(now[3], (Place{35, 5, 5, "Ann"}));
  EXPECT_EQ(g.fame.new_place, 3) << "the place the entry finally took";
}

TEST_F(HallOfFameTest, AnEntryThatNoLongerRanksAtWritingTimeIsNotWritten) {
  const auto start = rec::numbered({50, 40, 30, 20, 10, 9, 8, 7, 6, 5});
  test::write_file("hallfame.a09", rec::bytes_of(start));
  const auto full_of_better = rec::numbered({99, 98, 97, 96, 95, 94, 93, 92, 91, 90});
  game('+', 10, 5, 5);
  // The score earns place 2 when the roll opens, but by the time Enter is accepted the tenth place
  // holds 90. The entry must then be dropped and the other program's table left byte for byte as
  // it is.
  host.key_when(
      [&] {
        if (!host::screen_contains("YOUR NAME:")) return false;
        test::write_file("hallfame.a09", rec::bytes_of(full_of_better));
        return true;
      },
      kw::enter);
  host.key(kw::enter);
  ASSERT_EQ(test::run([&] { rank_new_score(g, 35); }).end, RunResult::End::returned);
  EXPECT_EQ(test::read_file("hallfame.a09"), rec::bytes_of(full_of_better));
}

TEST_F(HallOfFameTest, RankingWaitsForAnotherProgramsLockAndKeepsItsEntry) {
  const auto start = rec::numbered({50, 40, 30, 20, 10, 9, 8, 7, 6, 5});
  auto with_bob = start;
  with_bob.insert(with_bob.begin(), Place{60, 10, 10, "Bob"});
  with_bob.resize(10);
  const auto bob_bytes = rec::bytes_of(with_bob);

  // The other program writes its table over the old one, or as a new file
  // renamed over it (as this program does): the lock must hold either way.
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "the other program replaces the file" : "the other program writes in place");
    test::write_file("hallfame.a09", rec::bytes_of(start));
    pid_t child = -1;
    game('+', 10, 5, 5);
    // While the honor roll is up, a second process locks the table, and writes
    // Bob's ranking only a while later; this program's write must wait for it.
    host.key_when(
        [&] {
          if (!host::screen_contains("YOUR NAME:")) return false;
          // The pipe makes the order certain: the child sends its byte after taking the lock, and
          // the parent accepts no key until it has read that byte. Without it the parent might
          // write before the lock was held.
          int ready[2];
          if (pipe(ready) != 0) return true;
          child = fork();
          if (child == 0) {
            const int fd = replaced ? recfile::lock_record("hallfame.a09") : open("hallfame.a09", O_RDWR);
            if (!replaced) flock(fd, LOCK_EX);
            char one = 1;
            if (write(ready[1], &one, 1) != 1) _exit(2);
            // The lock is held for 0.3 seconds with the old table still on disk. A writer that did
            // not wait would rank into that table, and Bob's write would then erase its entry.
            usleep(300000);
            if (replaced) {
              if (recfile::put_whole("hallfame.a09", std::string(bob_bytes.begin(), bob_bytes.end()),
                                     recfile::Placing::replace, nullptr) != 0)
                _exit(3);
            } else if (pwrite(fd, bob_bytes.data(), bob_bytes.size(), 0) != static_cast<ssize_t>(bob_bytes.size())) {
              _exit(3);
            }
            close(fd);  // releases the lock
            // The child leaves by _exit, so it does not carry on with the test or run the exit
            // handlers copied from the parent. Codes 2 and 3 tell a failed signal from a failed
            // write.
            _exit(0);
          }
          char one = 0;
          EXPECT_EQ(read(ready[0], &one, 1), 1);
          close(ready[0]);
          close(ready[1]);
          return true;
        },
        kw::ch('A'));
    host.keys({kw::enter, kw::enter});
    ASSERT_EQ(test::run([&] { rank_new_score(g, 35); }).end, RunResult::End::returned);
    ASSERT_GT(child, 0);
    int status = -1;
    // Collects the child and its exit code, so that a failure inside it, which the parent cannot
    // otherwise see, fails the test.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto now = rec::places_of(test::read_file("hallfame.a09"));
    const std::vector<std::int16_t> pts = {60, 50, 40, 35, 30, 20, 10, 9, 8, 7};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(now[i].points, pts[i]) << i;
    EXPECT_EQ(now[0].name, "Bob");
    EXPECT_EQ(now[3].name, "A");
  }
}

// The points array has an eleventh element, index 10, behind the ten places. Loading a missing
// file clears the ten and leaves that one, whereas assigning FameTable{} zeroes it along with
// new_place.
TEST_F(HallOfFameTest, ClearingLeavesTheOverflowSlotAlone) {
  g.fame.points[10] = 77;  // the overflow slot is left alone by clearing
  game('+', 10, 0, 0);
  load_hall_of_fame(g);
  EXPECT_EQ(g.fame.points[10], 77);
  g.fame = FameTable{};
  EXPECT_EQ(g.fame.points[10], 0);
  EXPECT_EQ(g.fame.new_place, 0);
  EXPECT_EQ(test::open_files(), files_at_start);
}

}  // namespace
