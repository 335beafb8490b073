// SPDX-License-Identifier: GPL-3.0-or-later
// The six tablecloths as they are seen: each drawn from a fixed seed over a
// screen full of something else, compared cell by cell with its picture in
// tests/game/cloths/ (glyphs, then the attributes by letter). With
// SW_WRITE_CLOTHS=1 the test writes the pictures instead, for a cloth that is
// meant to change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/game.h"
#include "platform/conio.h"
#include "state/record.h"
#include "tests/support/fixture.h"

using host::attr_at;
using host::char_at;

namespace {

constexpr const char* kNames[6] = {"0_smooth_felt", "1_draped",     "2_corduroy",
                                   "3_charleston",  "4_light_knit", "5_wild_weaver"};
constexpr std::uint32_t kSeed = 1;

// The picture of rows 1-24: a heading line, 24 lines of glyphs, a legend of
// the attributes (letter=hex), 24 lines of attribute letters, and the random
// number the generator gives next.
std::string picture(int next_random) {
  std::map<int, char> letters;
  std::string attrs;
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const int a = attr_at(col, row);
      if (!letters.count(a)) letters[a] = static_cast<char>('A' + letters.size());
      attrs += letters[a];
    }
    attrs += '\n';
  }
  std::string out = "glyphs\n";
  for (int row = 1; row <= 24; ++row) out += host::row_utf8(row) + "\n";
  out += "attributes";
  for (const auto& [a, letter] : letters) {
    char entry[8];
    std::snprintf(entry, sizeof entry, " %c=%02X", letter, a);
    out += entry;
  }
  out += "\n" + attrs + "next random " + std::to_string(next_random) + "\n";
  return out;
}

std::string path_of(int cloth) {
  return std::string(SW_TEST_SOURCE_DIR) + "/tests/game/cloths/" + kNames[cloth] + ".txt";
}

class TableclothTest : public test::ProgramTest {};

TEST_F(TableclothTest, EachClothFromAFixedSeedLooksAsItsPicture) {
  const bool write = std::getenv("SW_WRITE_CLOTHS") != nullptr;
  for (int cloth = 0; cloth < 6; ++cloth) {
    SCOPED_TRACE(kNames[cloth]);
    con::window(1, 1, 80, 25);
    con::textattr(0x5E);
    con::clrscr();                // a screen full of something else
    con::window(34, 13, 46, 15);  // and a small window, as the set-up panel's last cheer leaves it
    con::srnd(kSeed);
    g.settings.tablecloth = static_cast<char>(cloth);
    draw_tablecloth(g);
    const std::string seen = picture(con::rnd());
    if (write) {
      std::ofstream(path_of(cloth), std::ios::binary) << seen;
      continue;
    }
    std::ifstream in(path_of(cloth), std::ios::binary);
    ASSERT_TRUE(in) << "no picture " << path_of(cloth);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(seen, want.str());
    // Row 25 stays black and empty under every cloth.
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(char_at(col, 25), ' ');
      EXPECT_EQ(attr_at(col, 25) & 0x70, 0) << "row 25 is not black";
    }
  }
}

// Other seeds give other colours but the same shapes: every cloth keeps its
// characters, and a cloth's colours never make its pattern vanish.
TEST_F(TableclothTest, EverySeedKeepsTheShapesAndAVisiblePattern) {
  for (int cloth = 0; cloth < 6; ++cloth) {
    std::string shapes;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE(std::string(kNames[cloth]) + " seed " + std::to_string(seed));
      con::srnd(seed);
      g.settings.tablecloth = static_cast<char>(cloth);
      draw_tablecloth(g);
      std::string now;
      for (int row = 1; row <= 24; ++row) now += host::row_text(row);
      if (seed == 1) shapes = now;
      EXPECT_EQ(now, shapes) << "the characters changed with the seed";
      for (int row = 1; row <= 24; ++row)
        for (int col = 1; col <= 80; ++col) {
          const int a = attr_at(col, row);
          if (char_at(col, row) == ' ') continue;  // the Wild Weaver's gaps
          ASSERT_NE(a & 0x0F, (a >> 4) & 0x07) << "column " << col << " row " << row;
        }
    }
  }
}

TEST_F(TableclothTest, DrapedAndCorduroyDrawTheirPatternInColours1To6) {
  for (int tablecloth : {1, 2})
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      con::srnd(seed);
      g.settings.tablecloth = static_cast<char>(tablecloth);
      draw_tablecloth(g);
      const int a = attr_at(1, 1);
      EXPECT_NE(a & 0x0F, (a >> 4) & 0x07);
      EXPECT_GE(a & 0x0F, 1);
      EXPECT_LE(a & 0x0F, 6);
    }
}

}  // namespace
