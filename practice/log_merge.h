// SPDX-License-Identifier: GPL-3.0-or-later
// One child's logs made one, each card once: a log joined with a copy of
// itself, the same file saved twice, the school's log and the home's.
//
// What makes two lines the same card is what the card was, not how the line
// was written: the game's start as a local date and time to the second (its
// offset from UTC left out, as a spreadsheet drops it), the card's number in
// that game, the operation, the range, the lock, the two numbers and the
// number typed. Two devices of one child never start a game in the same
// second, and within a game the card's number tells its cards apart; the
// numbers guard against two games that did start in one second (two games
// played at once in one folder, whose lines share a start). The seconds a
// card took, its carries and its mistake's name are not part of it (a
// spreadsheet rounds the seconds, turns carries into numbers, and older
// logs name some mistakes by older rules), nor is the column that says how a
// Weak Ones game chose the card (it says how the card came, not which card
// it was, and a line of an ordinary game has none).
//
// Pure: the page's report program compiles it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "practice/log_reader.h"

namespace practice {

// A card's identity: the two numbers stand for the fields above.
struct CardKey {
  std::uint64_t start = 0;  // the game's start, local: YYYYMMDDhhmmss
  std::uint64_t card = 0;   // the card's number, operation, range, lock, numbers and number typed
  friend bool operator==(const CardKey&, const CardKey&) = default;
  friend auto operator<=>(const CardKey&, const CardKey&) = default;
};

// The local date and time of a `started` value as YYYYMMDDhhmmss.
std::uint64_t local_start(std::string_view started);
// The identity of card `c` of `log`.
CardKey card_key(const PracticeLog& log, const Card& c);

// Drops from `log` every card that is the same card as one before it (a log
// joined with a copy of itself), and the games left with no card; counts
// them in log->repeated. A log with no card twice is left as it is, at the
// cost of one look at each card.
void drop_repeated_cards(PracticeLog* log);

// One card of the logs being joined: which log, which of its cards.
struct JoinedCard {
  std::uint32_t log = 0, card = 0;
};
// The cards of one child's logs in the order played, each once: every log's
// own order kept, the logs interleaved by their games' starts (on the same
// start, the earlier log's first), a card that stood before left out.
std::vector<JoinedCard> joined_order(const std::vector<const PracticeLog*>& logs);

// The logs of one child made one log: the cards in joined_order, the lines
// that could not be read counted together (the line numbers of each kind of
// problem those of its first log, named by `file_names`), the repeated
// lines counted in `repeated`.
PracticeLog merge_logs(const std::vector<PracticeLog>& logs, const std::vector<std::string>& file_names);
// One child's logs as one: several joined by merge_logs, one as it is (the
// lines it could not read named by its file, unless that is the game's own
// practice.csv). *made_from gets the files in words ("a.csv, b.csv and
// c.csv"), or "" for practice.csv alone, as the child's page names them.
PracticeLog one_childs_log(std::vector<PracticeLog> logs, const std::vector<std::string>& file_names,
                           std::string* made_from);

// A card's line in the game's own form, as the game writes it.
std::string game_line(const PracticeLog& log, const Card& c);

// What joining log texts found.
struct JoinedText {
  std::string text;                    // the joined log: the game's first line, then its lines
  std::size_t cards = 0;               // the cards in it
  std::vector<std::size_t> new_cards;  // by text: its cards that no text before it held
};
// The texts of one child's logs (the one kept first) joined into one log
// text: the game's first line, then every card once, in joined_order, each
// line as it stands when the game's reader takes it alone as the same card
// (the game's own lines, byte for byte), else written in the game's form (a
// spreadsheet's line); then the lines no reader could take, each text once
// (but for lines longer than any the game writes, which the reader skips).
JoinedText join_log_texts(const std::vector<std::string_view>& texts);

}  // namespace practice
