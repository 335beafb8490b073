// SPDX-License-Identifier: GPL-3.0-or-later
// One child's logs made one, each card once.
#include "practice/log_merge.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace practice {
namespace {

// The range's code in a card's identity.
std::uint64_t range_code(std::uint8_t size) { return size == 10 ? 0 : size == 20 ? 1 : 2; }

// The range column's text for a size.
const char* range_text(std::uint8_t size) { return size == 10 ? "0-9" : size == 20 ? "0-19" : "10-99"; }

// The identity of card `c` of a game that started at `start` (local).
CardKey key_of(std::uint64_t start, const Card& c) {
  std::uint64_t k = static_cast<std::uint16_t>(c.card);
  k = k << 8 | static_cast<std::uint8_t>(sign_of(c.op));
  k = k << 2 | range_code(c.size);
  k = k << 7 | static_cast<std::uint64_t>(c.lock + 1);
  k = k << 7 | static_cast<std::uint8_t>(c.upper);
  k = k << 7 | static_cast<std::uint8_t>(c.lower);
  k = k << 10 | static_cast<std::uint16_t>(c.typed);
  return {start, k};
}

// The local starts of a log's games, by game.
std::vector<std::uint64_t> game_starts(const PracticeLog& log) {
  std::vector<std::uint64_t> starts(log.games.size());
  for (std::size_t g = 0; g < log.games.size(); ++g) starts[g] = local_start(log.games[g]);
  return starts;
}

// Cards looked at for repeats: every card of the first log in its order, or
// where `order` is given, the cards it names. (One kind of list for both
// uses, so that the page's programs hold the sort below once.)
struct CardList {
  const std::vector<const PracticeLog*>& logs;
  const std::vector<std::vector<std::uint64_t>>& starts;  // by log: the local starts of its games
  const std::vector<JoinedCard>* order = nullptr;
  // The identity of the list's i-th card.
  CardKey operator()(std::uint32_t i) const {
    const JoinedCard j = order ? (*order)[i] : JoinedCard{0, i};
    const Card& c = logs[j.log]->cards[j.card];
    return key_of(starts[j.log][static_cast<std::size_t>(c.game)], c);
  }
};

// Which of the n cards of a list are repeats of a card at an earlier place:
// sorted by identity, the first of each run of equals is the earliest, and
// the rest are repeats. Holds four bytes a card while it sorts.
std::vector<bool> later_repeats(std::size_t n, const CardList& key_at) {
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return key_at(a) < key_at(b); });
  std::vector<bool> repeat(n, false);
  for (std::size_t i = 1; i < n; ++i)
    if (key_at(order[i]) == key_at(order[i - 1])) repeat[order[i]] = true;
  return repeat;
}

// Whether card a of log la and card b of log lb say the same in every column.
bool same_line(const PracticeLog& la, const Card& a, const PracticeLog& lb, const Card& b) {
  return la.games[static_cast<std::size_t>(a.game)] == lb.games[static_cast<std::size_t>(b.game)] &&
         a.tenths == b.tenths && a.backspaces == b.backspaces && la.carries_of(a) == lb.carries_of(b) &&
         a.card == b.card && a.answer == b.answer && a.typed == b.typed && a.upper == b.upper && a.lower == b.lower &&
         a.lock == b.lock && a.op == b.op && a.size == b.size && a.right == b.right && a.bonus == b.bonus &&
         a.mistake == b.mistake;
}

// The game's first line, naming the columns.
std::string header_line() {
  std::string out;
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    if (i > 0) out += ',';
    out += kColumns[i];
  }
  return out;
}

// Whether the game's reader, after the game's first line, takes `line` alone
// as card `c` of `log`, column for column (so the line may stand as it is in
// a log of the game's form).
bool reads_alone_as(std::string_view line, const PracticeLog& log, const Card& c) {
  PracticeLog alone;
  LogReader reader(&alone);
  reader.read_line(header_line());
  reader.read_line(line);
  return alone.cards.size() == 1 && same_line(alone, alone.cards[0], log, c);
}

}  // namespace

std::uint64_t local_start(std::string_view started) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < started.size() && i < 19; ++i)
    if (started[i] >= '0' && started[i] <= '9') value = value * 10 + static_cast<std::uint64_t>(started[i] - '0');
  return value;
}

CardKey card_key(const PracticeLog& log, const Card& c) {
  return key_of(local_start(log.games[static_cast<std::size_t>(c.game)]), c);
}

void drop_repeated_cards(PracticeLog* log) {
  // A card can only be a repeat when its number is no higher than one seen
  // before in a game of the same start: the game's own lines count up.
  std::vector<std::vector<std::uint64_t>> log_starts(1);
  log_starts[0] = game_starts(*log);
  const std::vector<std::uint64_t>& starts = log_starts.front();
  std::unordered_map<std::uint64_t, int> highest;  // by local start: the highest card number so far
  bool maybe = false;
  for (const Card& c : log->cards) {
    int& top = highest[starts[static_cast<std::size_t>(c.game)]];
    if (c.card <= top) {
      maybe = true;
      break;
    }
    top = c.card;
  }
  if (!maybe) return;
  const std::vector<const PracticeLog*> logs{log};
  const std::vector<bool> repeat = later_repeats(log->cards.size(), CardList{logs, log_starts});
  std::size_t kept = 0;
  for (std::size_t i = 0; i < log->cards.size(); ++i)
    if (!repeat[i]) log->cards[kept++] = log->cards[i];
  log->repeated += static_cast<int>(log->cards.size() - kept);
  log->cards.resize(kept);
  // The games left with no card go, the others keep their order.
  std::vector<int> index(log->games.size(), -1);
  for (const Card& c : log->cards) index[static_cast<std::size_t>(c.game)] = 0;
  std::size_t games = 0;
  for (std::size_t g = 0; g < log->games.size(); ++g) {
    if (index[g] < 0) continue;
    index[g] = static_cast<int>(games);
    if (games != g) log->games[games] = std::move(log->games[g]);
    ++games;
  }
  log->games.resize(games);
  for (Card& c : log->cards) c.game = index[static_cast<std::size_t>(c.game)];
}

std::vector<JoinedCard> joined_order(const std::vector<const PracticeLog*>& logs) {
  std::vector<std::vector<std::uint64_t>> starts;
  std::size_t total = 0;
  for (const PracticeLog* log : logs) {
    starts.push_back(game_starts(*log));
    total += log->cards.size();
  }
  // Every log's cards in its own order, the logs merged by their games' starts.
  std::vector<JoinedCard> all;
  all.reserve(total);
  std::vector<std::size_t> at(logs.size(), 0);
  for (;;) {
    std::size_t best = logs.size();
    std::uint64_t best_start = 0;
    for (std::size_t k = 0; k < logs.size(); ++k) {
      if (at[k] >= logs[k]->cards.size()) continue;
      const std::uint64_t start = starts[k][static_cast<std::size_t>(logs[k]->cards[at[k]].game)];
      if (best == logs.size() || start < best_start) {
        best = k;
        best_start = start;
      }
    }
    if (best == logs.size()) break;
    all.push_back({static_cast<std::uint32_t>(best), static_cast<std::uint32_t>(at[best]++)});
  }
  const std::vector<bool> repeat = later_repeats(all.size(), CardList{logs, starts, &all});
  std::vector<JoinedCard> out;
  out.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    if (!repeat[i]) out.push_back(all[i]);
  return out;
}

PracticeLog merge_logs(const std::vector<PracticeLog>& logs, const std::vector<std::string>& file_names) {
  std::vector<const PracticeLog*> pointers;
  for (const PracticeLog& log : logs) pointers.push_back(&log);
  const std::vector<JoinedCard> order = joined_order(pointers);
  PracticeLog out;
  out.cards.reserve(order.size());
  std::unordered_map<std::string, int> games;
  std::unordered_map<std::string, std::uint32_t> carries{{"", 0}};
  std::size_t total = 0;
  for (const PracticeLog& log : logs) total += log.cards.size();
  for (const JoinedCard& j : order) {
    const PracticeLog& log = logs[j.log];
    Card c = log.cards[j.card];
    const std::string& started = log.games[static_cast<std::size_t>(c.game)];
    const auto [game, fresh_game] = games.try_emplace(started, static_cast<int>(out.games.size()));
    if (fresh_game) out.games.push_back(started);
    c.game = game->second;
    const std::string& carried = log.carries_of(c);
    const auto [text, fresh_text] = carries.try_emplace(carried, static_cast<std::uint32_t>(out.carries_texts.size()));
    if (fresh_text) out.carries_texts.push_back(carried);
    c.carries = text->second;
    out.cards.push_back(c);
  }
  for (std::size_t k = 0; k < logs.size(); ++k) {
    out.unreadable += logs[k].unreadable;
    out.repeated += logs[k].repeated;
    for (std::size_t p = 0; p < kLineProblemCount; ++p) {
      const ProblemLines& from = logs[k].problems[p];
      ProblemLines& to = out.problems[p];
      if (from.count > 0 && to.first_lines.empty()) {
        to.first_lines = from.first_lines;
        to.file = logs.size() > 1 && k < file_names.size() ? file_names[k] : from.file;
      }
      to.count += from.count;
    }
  }
  out.repeated += static_cast<int>(total - order.size());
  return out;
}

PracticeLog one_childs_log(std::vector<PracticeLog> logs, const std::vector<std::string>& file_names,
                           std::string* made_from) {
  made_from->clear();
  if (file_names.size() != 1 || file_names.front() != kLogName)
    for (std::size_t i = 0; i < file_names.size(); ++i)
      *made_from += (i == 0 ? "" : i + 1 == file_names.size() ? " and " : ", ") + file_names[i];
  if (logs.size() != 1) return merge_logs(logs, file_names);
  PracticeLog log = std::move(logs.front());
  if (file_names.front() != kLogName)
    for (ProblemLines& p : log.problems) p.file = file_names.front();
  return log;
}

std::string game_line(const PracticeLog& log, const Card& c) {
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, ",%d,%c,%s,%s,%d,%d,%d,%d,%d,%d,%d.%d,%u,", c.card, sign_of(c.op),
                range_text(c.size), c.lock < 0 ? "" : std::to_string(c.lock).c_str(), c.upper, c.lower, c.answer,
                c.typed, c.right ? 1 : 0, c.bonus ? 1 : 0, c.tenths / 10, c.tenths % 10, c.backspaces);
  return log.games[static_cast<std::size_t>(c.game)] + numbers + log.carries_of(c) + "," +
         std::string(mistake_name(c.mistake));
}

JoinedText join_log_texts(const std::vector<std::string_view>& texts) {
  std::vector<PracticeLog> logs(texts.size());
  std::vector<std::vector<std::string_view>> lines(texts.size());  // by text: the line of each card
  std::vector<std::string_view> unread;                            // the lines no reader took, each once
  std::unordered_set<std::string_view> unread_seen;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    LogReader reader(&logs[k]);
    const std::string_view text = texts[k];
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const std::size_t cards = logs[k].cards.size();
      const int unreadable = logs[k].unreadable;
      if (line.size() > kMaxLineBytes)
        reader.skip_long_line();
      else
        reader.read_line(line);
      if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
      if (logs[k].cards.size() > cards) lines[k].push_back(line);
      if (logs[k].unreadable > unreadable && line.size() <= kMaxLineBytes && unread_seen.insert(line).second)
        unread.push_back(line);
    }
  }
  std::vector<const PracticeLog*> pointers;
  for (const PracticeLog& log : logs) pointers.push_back(&log);
  const std::vector<JoinedCard> order = joined_order(pointers);
  JoinedText out;
  out.text = header_line() + "\r\n";
  out.new_cards.assign(texts.size(), 0);
  for (const JoinedCard& j : order) {
    const PracticeLog& log = logs[j.log];
    const Card& c = log.cards[j.card];
    const std::string_view line = lines[j.log][j.card];
    if (reads_alone_as(line, log, c))
      out.text.append(line);
    else
      out.text += game_line(log, c);
    out.text += "\r\n";
    ++out.new_cards[j.log];
  }
  for (const std::string_view line : unread) {
    out.text.append(line);
    out.text += "\r\n";
  }
  out.cards = order.size();
  return out;
}

}  // namespace practice
