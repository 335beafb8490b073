// SPDX-License-Identifier: GPL-3.0-or-later
// Two hall-of-fame tables joined (what the page does when a parent adds a
// records file to those kept): the best ten of both by the game's own ranking
// rule, an entry of the file equal in points to one kept ranking below it,
// and an entry the two share taken once, so the same file twice, or a table
// joined with a copy of itself, adds nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/fame_table.h"

namespace {

struct Place {
  int points, right, problems;
  std::string name;
};

// A table of the places given, the rest fresh.
FameTable table_of(const std::vector<Place>& places) {
  FameTable t;
  clear_fame_table(t);
  for (std::size_t i = 0; i < places.size(); ++i) {
    t.points[i] = static_cast<std::int16_t>(places[i].points);
    t.rights[i] = static_cast<std::int16_t>(places[i].right);
    t.problems[i] = static_cast<std::int16_t>(places[i].problems);
    set_fame_name(t.names[i], places[i].name.c_str());
  }
  return t;
}

// The places of a table as text, fresh places as "-".
std::string places_of(const FameTable& t) {
  std::string out;
  for (int i = 0; i < kFamePlaces; ++i) {
    if (i > 0) out += " ";
    if (t.problems[i] == 0 && t.points[i] == 0) {
      out += "-";
      continue;
    }
    out += std::string(t.names[i]) + ":" + std::to_string(t.points[i]) + "/" + std::to_string(t.rights[i]) + "of" +
           std::to_string(t.problems[i]);
  }
  return out;
}

TEST(FameMerge, TheBestTenOfBothByTheGamesRuleEachSharedEntryOnce) {
  const std::vector<Place> school = {{50, 10, 10, "ANA"}, {30, 5, 5, "BEN"}, {25, 5, 5, "ANA"}};
  const std::vector<Place> home = {{40, 9, 10, "ANA"}, {30, 5, 5, "ZOE"}, {10, 3, 5, "ANA"}};
  std::vector<Place> full;
  for (int i = 0; i < 10; ++i) full.push_back({100 - 5 * i, 10, 10, "P" + std::to_string(i)});
  struct Case {
    const char* what;
    std::vector<Place> kept, file;
    const char* joined;
  } cases[] = {
      {"the same table twice", school, school, "ANA:50/10of10 BEN:30/5of5 ANA:25/5of5 - - - - - - -"},
      {"home and school: interleaved by points, the file's equal score below the one kept", school, home,
       "ANA:50/10of10 ANA:40/9of10 BEN:30/5of5 ZOE:30/5of5 ANA:25/5of5 ANA:10/3of5 - - - -"},
      {"a table joined with a copy of itself and one game more",
       school,
       {{50, 10, 10, "ANA"}, {45, 9, 10, "ANA"}, {30, 5, 5, "BEN"}, {25, 5, 5, "ANA"}},
       "ANA:50/10of10 ANA:45/9of10 BEN:30/5of5 ANA:25/5of5 - - - - - -"},
      {"an entry twice in the file, once here: the larger count stays",
       {{30, 5, 5, "ANA"}},
       {{30, 5, 5, "ANA"}, {30, 5, 5, "ANA"}},
       "ANA:30/5of5 ANA:30/5of5 - - - - - - - -"},
      {"the same points by another name or another game are other entries",
       {{30, 5, 5, "ANA"}},
       {{30, 5, 5, "BEN"}, {30, 6, 10, "ANA"}},
       "ANA:30/5of5 BEN:30/5of5 ANA:30/6of10 - - - - - - -"},
      {"nothing kept here: the file's table", {}, school, "ANA:50/10of10 BEN:30/5of5 ANA:25/5of5 - - - - - - -"},
      {"a full table and a better game: the tenth falls out",
       full,
       {{72, 10, 10, "NEW"}},
       "P0:100/10of10 P1:95/10of10 P2:90/10of10 P3:85/10of10 P4:80/10of10 P5:75/10of10 NEW:72/10of10 "
       "P6:70/10of10 P7:65/10of10 P8:60/10of10"},
      {"a full table and a score equal to its tenth: turned away, as in a game",
       full,
       {{55, 10, 10, "NEW"}},
       "P0:100/10of10 P1:95/10of10 P2:90/10of10 P3:85/10of10 P4:80/10of10 P5:75/10of10 P6:70/10of10 "
       "P7:65/10of10 P8:60/10of10 P9:55/10of10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FameTable kept = table_of(c.kept);
    merge_fame_tables(kept, table_of(c.file));
    EXPECT_EQ(places_of(kept), c.joined);
    // Joining the same file again changes nothing more.
    FameTable again = kept;
    merge_fame_tables(again, table_of(c.file));
    EXPECT_EQ(places_of(again), c.joined);
  }
}

// The table's bytes are the file's, read back as they were written.
TEST(FameMerge, ATableReadsBackFromItsBytes) {
  const FameTable t = table_of({{50, 10, 10, "ANA"}, {-5, 2, 5, "BEN"}});
  const std::string bytes = fame_table_bytes(t);
  ASSERT_EQ(bytes.size(), kFameTableBytes);
  FameTable back;
  clear_fame_table(back);
  read_fame_table(bytes, back);
  EXPECT_EQ(places_of(back), places_of(t));
  EXPECT_EQ(fame_table_bytes(back), bytes);
}

}  // namespace
