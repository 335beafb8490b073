// The report's figures.
#include "practice/figures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace report {
namespace {

using practice::Mistake;

// How one place of a 10-99 card was typed.
struct Places {
  bool ones_right = false;
  bool tens_right = false;  // the tens fact right, whether or not the step was made
  bool step_needed = false, step_made = false, step_forgotten = false;
};

// Judges the ones and the tens of a 10-99 card each by its own digit.
Places judge_places(const Card& c) {
  Places p;
  const int u1 = c.upper % 10, u10 = c.upper / 10, l1 = c.lower % 10, l10 = c.lower / 10;
  const int typed_tens = c.typed / 10;  // the tens place, with the hundreds
  p.ones_right = c.typed % 10 == c.answer % 10;
  if (c.op == '+') {
    const int carry = u1 + l1 >= 10 ? 1 : 0;
    const int tens = u10 + l10;
    p.step_needed = carry == 1;
    // The tens fact is right with the carry, without it, or with the
    // hundreds' carry left out (64 + 73 typed 037).
    p.step_made = carry == 1 && (typed_tens == tens + 1 || typed_tens == tens + 1 - 10);
    p.step_forgotten = carry == 1 && (typed_tens == tens || typed_tens == tens - 10);
    p.tens_right = typed_tens == tens + carry || typed_tens == tens + carry - 10 || p.step_forgotten;
  } else {
    const int borrow = u1 < l1 ? 1 : 0;
    p.step_needed = borrow == 1;
    p.step_made = borrow == 1 && typed_tens == u10 - l10 - 1;
    p.step_forgotten = borrow == 1 && typed_tens == u10 - l10;
    p.tens_right = typed_tens == u10 - l10 - borrow || p.step_forgotten;
  }
  return p;
}

// One try of a fact: wrong, slow, the kind of mistake.
struct Try {
  bool wrong = false, slow = false;
  Mistake mistake = Mistake::none;
};

// The last tries of a fact, oldest first.
struct TryRing {
  std::array<Try, kRecentTries> tries{};
  int count = 0;        // all tries seen
  long last_miss = -1;  // order of the last wrong or slow try
  void add(const Try& t) {
    tries[static_cast<std::size_t>(count % kRecentTries)] = t;
    ++count;
  }
  // The i-th most recent try (0: the newest).
  const Try& recent(int i) const { return tries[static_cast<std::size_t>((count - 1 - i) % kRecentTries)]; }
  int held() const { return std::min(count, kRecentTries); }
  // Whether the last kLearnedTries tries were right and quick.
  bool learned() const {
    if (count < kLearnedTries) return false;
    for (int i = 0; i < kLearnedTries; ++i)
      if (recent(i).wrong || recent(i).slow) return false;
    return true;
  }
};

// A basic fact as the page names and drills it.
struct FactState {
  TryRing all, before_week;
  bool from_places = false;
};

constexpr int kFactSlots = 2 * 20 * 20;
int fact_slot(char op, int a, int b) { return (op == '-' ? 400 : 0) + a * 20 + b; }

// The last cards that needed a step, and which of them missed it.
struct StepRing {
  std::array<bool, 10> missed{};
  int count = 0;
  int last_size = 100, last_upper = 0;  // the last card that missed it
  void add(bool miss) {
    missed[static_cast<std::size_t>(count % 10)] = miss;
    ++count;
  }
  int held() const { return std::min(count, 10); }
  int misses() const {
    int n = 0;
    for (int i = 0; i < held(); ++i) n += missed[static_cast<std::size_t>(i)] ? 1 : 0;
    return n;
  }
};

// The lock that drills a step in a range: a first number whose ones digit
// makes nearly every card need it (9 for a carry, 0 for a borrow).
int step_lock(Mistake m, int size, int upper) {
  const bool carry = m == Mistake::carry_forgotten;
  if (size == 100) return std::max(1, upper / 10) * 10 + (carry ? 9 : 0);
  return carry ? 9 : 10;
}

void keep_median_tenths(std::vector<std::uint16_t>* tenths, double* median) {
  *median = median_seconds(std::move(*tenths));
}

}  // namespace

long days_from_date(const std::string& iso_day) {
  if (iso_day.size() < 10) return 0;
  const long y0 = std::atol(iso_day.substr(0, 4).c_str());
  const long m = std::atol(iso_day.substr(5, 2).c_str());
  const long d = std::atol(iso_day.substr(8, 2).c_str());
  // Days from civil (proleptic Gregorian), after H. Hinnant.
  const long y = y0 - (m <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string date_from_days(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char text[64];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", y, m, d);
  return text;
}

template <typename T>
double median_of(std::vector<T> tenths) {
  if (tenths.empty()) return 0;
  const std::size_t mid = tenths.size() / 2;
  std::nth_element(tenths.begin(), tenths.begin() + static_cast<std::ptrdiff_t>(mid), tenths.end());
  double value = tenths[mid];
  if (tenths.size() % 2 == 0) {
    const double below = *std::max_element(tenths.begin(), tenths.begin() + static_cast<std::ptrdiff_t>(mid));
    value = (value + below) / 2;
  }
  return value / 10;
}

double median_seconds(std::vector<int> tenths) { return median_of(std::move(tenths)); }
double median_seconds(std::vector<std::uint16_t> tenths) { return median_of(std::move(tenths)); }

bool regroups(const Card& c) {
  if (c.op == '+') return c.upper % 10 + c.lower % 10 >= 10;
  return c.upper % 10 < c.lower % 10;
}

Figures work_out(const PracticeLog& log) {
  Figures f;
  f.games = static_cast<int>(log.games.size());
  f.unreadable = log.unreadable;
  f.problems = log.problems;
  std::vector<long> game_day(log.games.size());
  for (std::size_t g = 0; g < log.games.size(); ++g) game_day[g] = days_from_date(log.games[g]);

  // First pass: the tallies, the grids and the times. The grids are
  // counted in flat tables first: a long log has a million cards.
  constexpr int kKinds = 6;
  auto kind_of = [](const Card& c) { return (c.op == '-' ? 3 : 0) + (c.size == 10 ? 0 : c.size == 20 ? 1 : 2); };
  std::vector<Tally> fact_table(kKinds * 20 * 20), tens_table(2 * 10 * 10);
  std::array<Tally, kKinds> kind_tally{};
  std::array<std::vector<std::uint16_t>, kKinds> kind_tenths;
  std::map<long, std::pair<Tally, std::vector<std::uint16_t>>> by_day;
  long cached_day = 0;
  std::pair<Tally, std::vector<std::uint16_t>>* day_entry = nullptr;
  for (const Card& c : log.cards) {
    const bool idle = c.tenths > kIdleTenths;
    const int kind = kind_of(c);
    f.tally.add(c.right);
    if (idle)
      ++f.idle_cards;
    else
      f.total_tenths += c.tenths;
    const long day = game_day[static_cast<std::size_t>(c.game)];
    if (day_entry == nullptr || day != cached_day) {
      day_entry = &by_day[day];
      cached_day = day;
    }
    day_entry->first.add(c.right);
    if (!idle) day_entry->second.push_back(static_cast<std::uint16_t>(c.tenths));
    kind_tally[static_cast<std::size_t>(kind)].add(c.right);
    if (!idle) kind_tenths[static_cast<std::size_t>(kind)].push_back(static_cast<std::uint16_t>(c.tenths));
    if (c.size == 100) {
      const Places p = judge_places(c);
      fact_table[static_cast<std::size_t>(kind * 400 + c.upper % 10 * 20 + c.lower % 10)].add(p.ones_right);
      tens_table[static_cast<std::size_t>((c.op == '-' ? 100 : 0) + c.upper / 10 * 10 + c.lower / 10)].add(
          p.tens_right);
      (regroups(c) ? f.regrouped : f.plain)[c.op].add(c.right);
      if (p.step_needed) {
        StepFigures& s = f.steps[c.op];
        ++s.needed;
        s.made += p.step_made ? 1 : 0;
        s.forgotten += p.step_forgotten ? 1 : 0;
      }
    } else {
      fact_table[static_cast<std::size_t>(kind * 400 + c.upper * 20 + c.lower)].add(c.right);
    }
    ++f.mistakes[static_cast<std::size_t>(c.mistake)];
  }
  constexpr std::array<int, 3> kSizes = {10, 20, 100};
  for (int kind = 0; kind < kKinds; ++kind) {
    const char op = kind >= 3 ? '-' : '+';
    const int size = kSizes[static_cast<std::size_t>(kind % 3)];
    if (kind_tally[static_cast<std::size_t>(kind)].cards > 0) {
      KindFigures& k = f.kinds[{op, size}];
      k.tally = kind_tally[static_cast<std::size_t>(kind)];
      k.median_seconds = median_seconds(std::move(kind_tenths[static_cast<std::size_t>(kind)]));
    }
    for (int a = 0; a < 20; ++a)
      for (int b = 0; b < 20; ++b) {
        const Tally& t = fact_table[static_cast<std::size_t>(kind * 400 + a * 20 + b)];
        if (t.cards > 0) f.facts[{op, size, a, b}] = t;
      }
  }
  for (int slot = 0; slot < 200; ++slot) {
    const Tally& t = tens_table[static_cast<std::size_t>(slot)];
    if (t.cards > 0) f.tens_facts[{slot >= 100 ? '-' : '+', 100, slot % 100 / 10, slot % 10}] = t;
  }
  for (auto& [key, kind] : f.kinds) {
    const int median_tenths = static_cast<int>(kind.median_seconds * 10 + 0.5);
    kind.slow_tenths = std::max(2 * median_tenths, median_tenths + 30);
  }
  for (auto& [day, d] : by_day) {
    DayFigures figures{date_from_days(day), d.first, 0, 0};
    keep_median_tenths(&d.second, &figures.median_seconds);
    f.days.push_back(figures);
  }
  if (f.days.empty()) return f;
  f.first_day = f.days.front().day;
  f.last_day = f.days.back().day;
  f.spans_years = f.first_day.substr(0, 4) != f.last_day.substr(0, 4);
  for (auto it = log.cards.rbegin(); it != log.cards.rend() && f.last_wrong.size() < 20; ++it)
    if (!it->right) f.last_wrong.push_back(&*it);

  // The progress chart's periods: days for up to four months, weeks for up
  // to about two years, months beyond.
  const long first = days_from_date(f.first_day), last = days_from_date(f.last_day);
  f.period = last - first < 120 ? Period::day : last - first < 840 ? Period::week : Period::month;
  const long first_month =
      std::atol(f.first_day.substr(0, 4).c_str()) * 12 + std::atol(f.first_day.substr(5, 2).c_str()) - 1;
  auto period_of = [&](long day) -> long {
    if (f.period == Period::day) return day - first;
    if (f.period == Period::week) return (day - first) / 7;
    const std::string date = date_from_days(day);
    return std::atol(date.substr(0, 4).c_str()) * 12 + std::atol(date.substr(5, 2).c_str()) - 1 - first_month;
  };
  auto period_start = [&](long period) -> std::string {
    if (f.period == Period::day) return date_from_days(first + period);
    if (f.period == Period::week) return date_from_days(first + 7 * period);
    const long month = first_month + period;
    char text[64];
    std::snprintf(text, sizeof text, "%04ld-%02ld-01", month / 12, month % 12 + 1);
    return text;
  };
  std::map<std::pair<std::pair<char, int>, long>, std::pair<Tally, std::vector<std::uint16_t>>> by_line;
  std::pair<std::pair<char, int>, long> cached_line{};
  std::pair<Tally, std::vector<std::uint16_t>>* line_entry = nullptr;
  std::vector<long> game_period(log.games.size());
  for (std::size_t g = 0; g < log.games.size(); ++g) game_period[g] = period_of(game_day[g]);

  // Second pass: the tries of each fact and step, in the order played.
  const long week_from = last - 6;
  f.advice.week_from = date_from_days(week_from);
  std::vector<FactState> facts(kFactSlots);
  std::array<const KindFigures*, kKinds> kind_figures{};
  for (int kind = 0; kind < kKinds; ++kind) {
    const auto it = f.kinds.find({kind >= 3 ? '-' : '+', kSizes[static_cast<std::size_t>(kind % 3)]});
    kind_figures[static_cast<std::size_t>(kind)] = it == f.kinds.end() ? nullptr : &it->second;
  }
  std::map<std::pair<Mistake, char>, StepRing> steps;
  long order = 0;
  for (const Card& c : log.cards) {
    ++order;
    const bool idle = c.tenths > kIdleTenths;
    const std::pair<std::pair<char, int>, long> line_key{{c.op, c.size}, game_period[static_cast<std::size_t>(c.game)]};
    if (line_entry == nullptr || line_key != cached_line) {
      line_entry = &by_line[line_key];
      cached_line = line_key;
    }
    line_entry->first.add(c.right);
    if (!idle) line_entry->second.push_back(static_cast<std::uint16_t>(c.tenths));
    const bool before = game_day[static_cast<std::size_t>(c.game)] < week_from;
    auto add_try = [&](int a, int b, const Try& t, bool places) {
      FactState& s = facts[static_cast<std::size_t>(fact_slot(c.op, a, b))];
      s.all.add(t);
      if (t.wrong || t.slow) s.all.last_miss = order;
      if (before) s.before_week.add(t);
      s.from_places = s.from_places || places;
    };
    if (c.size == 100) {
      const Places p = judge_places(c);
      const int u1 = c.upper % 10, l1 = c.lower % 10, u10 = c.upper / 10, l10 = c.lower / 10;
      const Try ones{!p.ones_right, false, p.ones_right ? Mistake::none : c.mistake};
      if (c.op == '+' || u1 >= l1)
        add_try(u1, l1, ones, true);
      else
        add_try(10 + u1, l1, ones, true);
      const int tens_upper = c.op == '+' ? u10 : u10 - (u1 < l1 ? 1 : 0);
      if (tens_upper > 0 || l10 > 0) add_try(tens_upper, l10, Try{!p.tens_right, false, Mistake::other}, true);
    } else {
      const KindFigures& kind = *kind_figures[static_cast<std::size_t>(kind_of(c))];
      add_try(c.upper, c.lower, Try{!c.right, !idle && c.right && c.tenths > kind.slow_tenths, c.mistake}, false);
    }
    if (c.size != 10) {
      const bool ones_carry = c.op == '+' && c.upper % 10 + c.lower % 10 >= 10;
      const bool borrow = c.op == '-' && c.upper % 10 < c.lower % 10;
      auto step = [&](Mistake m) {
        StepRing& r = steps[{m, c.op}];
        const bool miss = c.mistake == m;
        r.add(miss);
        if (miss) r.last_size = c.size, r.last_upper = c.upper;
      };
      if (ones_carry) step(Mistake::carry_forgotten);
      if (borrow) step(Mistake::borrow_forgotten);
      if (borrow) step(Mistake::smaller_from_larger);
    }
  }
  for (auto& [key, line] : by_line) {
    DayFigures d{period_start(key.second), line.first, 0, static_cast<int>(key.second)};
    keep_median_tenths(&line.second, &d.median_seconds);
    f.lines[key.first].push_back(d);
  }

  // What to practise next.
  Advice& advice = f.advice;
  advice.too_few_cards = f.tally.cards < kFewestCardsToSuggest;
  if (advice.too_few_cards) return f;
  std::vector<std::pair<long, PracticeItem>> ranked;  // with the order of its last miss
  for (int slot = 0; slot < kFactSlots; ++slot) {
    const FactState& s = facts[static_cast<std::size_t>(slot)];
    if (s.all.count == 0) continue;
    PracticeItem item;
    item.op = slot >= 400 ? '-' : '+';
    item.upper = slot % 400 / 20;
    item.lower = slot % 20;
    item.range = item.upper <= 9 && item.lower <= 9 ? 10 : 20;
    item.lock = item.upper;
    item.from_places = s.from_places;
    item.tries = s.all.held();
    std::array<int, practice::kMistakeNames.size()> kinds{};
    for (int i = 0; i < item.tries; ++i) {
      const Try& t = s.all.recent(i);
      item.wrong += t.wrong ? 1 : 0;
      item.slow += t.slow ? 1 : 0;
      if (t.wrong) ++kinds[static_cast<std::size_t>(t.mistake)];
    }
    int most = 0;
    for (std::size_t k = 1; k < kinds.size(); ++k)
      if (kinds[k] > most && static_cast<Mistake>(k) != Mistake::other) {
        most = kinds[k];
        item.step = static_cast<Mistake>(k);
      }
    if (s.all.learned()) {
      // Tried before the last week of play and not learned then.
      if (s.before_week.count > 0 && !s.before_week.learned()) advice.learned_lately.push_back(item);
      continue;
    }
    // Missed at least twice lately: one slip is no fact to drill.
    if (item.wrong + item.slow >= 2) ranked.push_back({s.all.last_miss, item});
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    const int misses_a = a.second.wrong + a.second.slow, misses_b = b.second.wrong + b.second.slow;
    if (misses_a != misses_b) return misses_a > misses_b;
    if (a.second.wrong != b.second.wrong) return a.second.wrong > b.second.wrong;
    return a.first > b.first;
  });
  for (std::size_t i = 0; i < ranked.size() && i < 10; ++i) advice.facts.push_back(ranked[i].second);
  for (const auto& [key, ring] : steps) {
    if (ring.misses() < 2) continue;
    StepItem step;
    step.mistake = key.first;
    step.op = key.second;
    step.needed = ring.held();
    step.missed = ring.misses();
    step.range = ring.last_size;
    step.lock = step_lock(key.first, ring.last_size, ring.last_upper);
    advice.steps.push_back(step);
  }
  std::stable_sort(advice.steps.begin(), advice.steps.end(),
                   [](const StepItem& a, const StepItem& b) { return a.missed > b.missed; });
  return f;
}

}  // namespace report
