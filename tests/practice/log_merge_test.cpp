// SPDX-License-Identifier: GPL-3.0-or-later
// One child's logs made one, each card once: the same file twice, the home's
// and the school's, a log joined with a copy of itself, a spreadsheet's save
// beside the game's own, two games started in one second in one folder. The
// joined text keeps the game's own lines byte for byte and reads back as the
// joined log.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "practice/figures.h"
#include "practice/log_merge.h"
#include "practice/log_reader.h"
#include "tests/practice/known_log.h"

using practice::join_log_texts;
using practice::merge_logs;
using practice::PracticeLog;
using practice::read_practice_log;

namespace {

// A card line as the game writes it (seconds with one decimal).
std::string line(const char* started, int card, int upper, int lower, int typed, const char* seconds = "3.0") {
  const int answer = upper + lower;
  char text[200];
  std::snprintf(text, sizeof text, "%s,%d,+,0-19,,%d,%d,%d,%d,%d,0,%s,0,,%s\r\n", started, card, upper, lower, answer,
                typed, typed == answer ? 1 : 0, seconds,
                typed == answer       ? ""
                : typed == answer + 1 ? "off by one"
                                      : "other");
  return text;
}

constexpr const char* kMonday = "2027-03-01T10:00:00+01:00";
constexpr const char* kTuesday = "2027-03-02T18:30:00+01:00";
constexpr const char* kWednesday = "2027-03-03T10:00:00+01:00";

// A game of three cards that started at `started`.
std::string game(const char* started, int first) {
  return line(started, 1, first, 2, first + 2) + line(started, 2, first + 1, 3, first + 5) +
         line(started, 3, first + 2, 4, first + 6);
}

const std::string kSchool = std::string(kHeader) + game(kMonday, 11) + game(kWednesday, 13);
const std::string kHome = std::string(kHeader) + game(kTuesday, 15);

// The cards of a log in order, as "start card upper+lower=typed".
std::string cards_of(const PracticeLog& log) {
  std::string out;
  for (const practice::Card& c : log.cards)
    out += log.games[static_cast<std::size_t>(c.game)].substr(5, 5) + "#" + std::to_string(c.card) + " " +
           std::to_string(c.upper) + "+" + std::to_string(c.lower) + "=" + std::to_string(c.typed) + "; ";
  return out;
}

// The school's log as a spreadsheet saves it: semicolons, the dates local
// without their offset, whole seconds.
std::string spreadsheet_save(const std::string& log) {
  std::string out = std::regex_replace(log, std::regex(","), ";");
  out = std::regex_replace(out, std::regex("T(\\d\\d:\\d\\d:\\d\\d)\\+01:00"), " $1");
  return std::regex_replace(out, std::regex(";3\\.0;"), ";3;");
}

TEST(LogMerge, EveryCardOnceInTheOrderPlayed) {
  const std::string school_cards = cards_of(read_practice_log(kSchool));
  const std::string home_cards = cards_of(read_practice_log(kHome));
  // Two games that started in the same second in one folder: their lines
  // share a start and a card's number, but not their numbers.
  const std::string two_at_once = std::string(kHeader) + line(kMonday, 1, 11, 2, 13) + line(kMonday, 1, 17, 1, 18) +
                                  line(kMonday, 2, 12, 3, 15) + line(kMonday, 2, 16, 2, 18);
  struct Case {
    const char* what;
    std::vector<std::string> texts;  // the one kept first
    std::size_t cards;               // in the joined log
    std::vector<std::size_t> added;  // by text: its cards no text before it held
    int repeated;                    // lines counted once
  } cases[] = {
      {"the same file twice", {kSchool, kSchool}, 6, {6, 0}, 6},
      {"home and school", {kSchool, kHome}, 9, {6, 3}, 0},
      {"a log joined with a copy of itself", {kSchool + kSchool}, 6, {6}, 6},
      {"school, home, and school's again with a game more",
       {kSchool, kHome, kSchool + game("2027-03-04T10:00:00+01:00", 17)},
       12,
       {6, 3, 3},
       6},
      {"the log and a spreadsheet's save of it", {kSchool, spreadsheet_save(kSchool)}, 6, {6, 0}, 6},
      {"a spreadsheet's save first, then the game's own", {spreadsheet_save(kSchool), kSchool}, 6, {6, 0}, 6},
      {"two games started in the same second", {two_at_once, two_at_once}, 4, {4, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string_view> views(c.texts.begin(), c.texts.end());
    const practice::JoinedText joined = join_log_texts(views);
    EXPECT_EQ(joined.cards, c.cards);
    EXPECT_EQ(joined.new_cards, c.added);
    // The joined text reads back as the logs merged.
    std::vector<PracticeLog> logs;
    std::vector<std::string> names;
    for (const std::string& text : c.texts) {
      logs.push_back(read_practice_log(text));
      names.push_back("log " + std::to_string(names.size() + 1));
    }
    const PracticeLog merged = merge_logs(logs, names);
    EXPECT_EQ(merged.cards.size(), c.cards);
    EXPECT_EQ(merged.repeated, c.repeated);
    const PracticeLog back = read_practice_log(joined.text);
    EXPECT_EQ(back.unreadable, 0) << joined.text;
    EXPECT_EQ(back.repeated, 0) << joined.text;
    EXPECT_EQ(cards_of(back), cards_of(merged)) << joined.text;
    // Joining the result with any of its texts again adds nothing.
    for (const std::string& text : c.texts) {
      const practice::JoinedText again = join_log_texts({joined.text, text});
      EXPECT_EQ(again.text, joined.text);
      EXPECT_EQ(again.new_cards[1], 0u);
    }
  }
  // The home's game of Tuesday stands between the school's of Monday and Wednesday.
  const PracticeLog both = read_practice_log(join_log_texts({kSchool, kHome}).text);
  EXPECT_EQ(cards_of(both), school_cards.substr(0, school_cards.size() / 2) + home_cards +
                                school_cards.substr(school_cards.size() / 2));
  EXPECT_EQ(practice::work_out(both).games, 3);
}

// The game's own lines stand in the joined log byte for byte; a
// spreadsheet's lines are written in the game's form; lines no reader takes
// are kept after the cards, each once.
TEST(LogMerge, TheJoinedTextKeepsTheGamesLinesAndWhatCouldNotBeRead) {
  const std::string damaged = "2027-03-05T10:00:00+01:00,1,+,0-19\r\n";
  const std::string kept = kSchool + damaged;
  const std::string file = spreadsheet_save(kHome) + damaged + "not a card at all\r\n";
  const practice::JoinedText joined = join_log_texts({kept, file});
  const std::string expected = kHeader + game(kMonday, 11) +
                               // Tuesday's home game, from the spreadsheet's lines, in the game's form.
                               line("2027-03-02T18:30:00", 1, 15, 2, 17) + line("2027-03-02T18:30:00", 2, 16, 3, 20) +
                               line("2027-03-02T18:30:00", 3, 17, 4, 21) + game(kWednesday, 13) + damaged +
                               "not a card at all\r\n";
  EXPECT_EQ(joined.text, expected);
  const PracticeLog back = read_practice_log(joined.text);
  EXPECT_EQ(back.cards.size(), 9u);
  EXPECT_EQ(back.unreadable, 2);
}

// The log's reader counts a card once wherever its line stands again, and
// says how many lines it counted once; the page's figures come out as for
// the log alone.
TEST(LogMerge, TheReaderCountsARepeatedLineOnce) {
  const PracticeLog once = read_practice_log(kKnownLog);
  const PracticeLog twice = read_practice_log(kKnownLog + kKnownLog.substr(std::string(kHeader).size()));
  EXPECT_EQ(twice.cards.size(), once.cards.size());
  EXPECT_EQ(twice.games.size(), once.games.size());
  EXPECT_EQ(twice.repeated, static_cast<int>(once.cards.size()));
  EXPECT_EQ(cards_of(twice), cards_of(once));
  EXPECT_EQ(practice::work_out(twice).tally.cards, practice::work_out(once).tally.cards);
}

}  // namespace
