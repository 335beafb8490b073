// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log's writer: the line and its times, appending to real files in a temporary directory (a fresh
// log, a damaged one, ones that cannot be written) and two processes
// appending at once.
#include "records/practice_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "services/keys.h"
#include "state/record.h"
#include "tests/support/fixture.h"

namespace {

// The whole file is taken byte for byte, so carriage returns and zero bytes take part in the
// comparisons.
std::string text_of(const std::string& name) {
  const auto bytes = test::read_file(name);
  return {bytes.begin(), bytes.end()};
}

const std::string kHeader =
    "started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,carries,mistake\r\n";

// Sets the time zone for as long as it lives.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    // The old value is copied because setenv may invalidate the pointer from getenv. had_ tells an
    // unset variable from an empty one, so the destructor can restore either.
    if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZone() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    // The C library reads TZ again only when told to, so changing the variable back is not enough.
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST(PracticeLine, LocalTimeWithItsOffsetAndTheFieldsInOrder) {
  // 1800000000 is 2027-01-15 08:00:00 UTC.
  struct Zone {
    const char* tz;
    const char* text;
  };
  // The sign in a POSIX TZ string counts westward: "XST-05:30" is five and a half hours ahead of
  // UTC, and "YST10" is ten behind, which takes the date back to the 14th.
  for (const Zone z : {Zone{"UTC0", "2027-01-15T08:00:00+00:00"}, Zone{"XST-05:30", "2027-01-15T13:30:00+05:30"},
                       Zone{"YST10", "2027-01-14T22:00:00-10:00"}}) {
    TimeZone zone(z.tz);
    EXPECT_EQ(local_iso8601(1800000000), z.text) << z.tz;
  }
  // 52 - 17 is 35, and 45 is what results when the tens are not reduced for the borrow, hence the
  // mistake at the end of the line and the 0 for right. A size of 100 is written as 10-99.
  PracticeLine l;
  l.started = "2027-01-15T13:30:00+05:30";
  l.card = 3;
  l.operation = Operation::subtract;
  l.size = 100;
  l.locked = true;
  l.lock_value = 52;
  l.upper = 52;
  l.lower = 17;
  l.answer = 35;
  l.typed = 45;
  l.bonus = true;
  l.typing_us = 12345678;  // 12.3 s
  l.backspaces = 2;
  l.carries = "4112";
  EXPECT_EQ(format_practice_line(l),
            "2027-01-15T13:30:00+05:30,3,-,10-99,52,52,17,35,45,0,1,12.3,2,4112,borrow forgotten");
  struct Round {
    std::int64_t us;
    const char* seconds;
  };
  // Times are rounded to the nearest tenth: 49999 us still gives 0.0 and 50000 gives 0.1. 9.95 s
  // carries over into 10.0.
  for (const Round r : {Round{0, ",0.0,"}, Round{49999, ",0.0,"}, Round{50000, ",0.1,"}, Round{9950000, ",10.0,"}}) {
    l.typing_us = r.us;
    EXPECT_NE(format_practice_line(l).find(r.seconds), std::string::npos) << r.us;
  }
  l.size = 10;
  l.locked = false;
  l.upper = 3;
  l.lower = 3;
  l.answer = 0;
  l.typed = 0;
  l.carries.clear();
  // substr(26) skips the 25 characters of the time and its comma. The lock column is empty
  // although lock_value still holds 52, and 10.0 comes from the last round of the loop above.
  EXPECT_EQ(format_practice_line(l).substr(26), "3,-,0-9,,3,3,0,0,1,1,10.0,2,,");
}

// The card's seconds leave out the time the "SURE ?" prompt stood open:
// 2 s to the first digit, 30 s in the prompt, 1 s to the last digit.
TEST(PracticeLine, TimeInTheEscapePromptIsNotTimeOnTheCard) {
  test::TempDir dir;
  host::HeadlessHost h;
  // The log keeps its timing state outside the game record, so it is cleared here and again at the
  // end to keep tests independent of each other.
  reset_practice_log_state();
  GameRecord g;  // a game in progress
  g.settings.operation = Operation::add;
  g.settings.range = 100;
  g.settings.problem_count = 10;
  g.score.problems_left = 10;
  // The card is 47 + 38 = 85. Its answer is typed from the ones digit, so the 5 comes before the
  // 8.
  g.card.first_ones = 7, g.card.first_tens = 4, g.card.second_ones = 8, g.card.second_tens = 3;
  g.card.answer = 85;
  g.card.typed_answer = 85;
  practice_game_started();
  practice_entry_started();
  // Only the delays of 2 s and 1 s should count, giving 3.0. With the prompt included the line
  // would say 33.0.
  con::delay(2000);
  practice_key_typed('5', false);
  h.key_at(con::now_us() + 30000000, kw::enter);  // " Continue " after 30 s
  run_escape_prompt(g);
  con::delay(1000);
  practice_key_typed('8', false);
  practice_card_judged(g);
  const std::string log = text_of("practice.csv");
  EXPECT_NE(log.find(",85,85,1,"), std::string::npos) << log;
  EXPECT_NE(log.find(",3.0,0,,"), std::string::npos) << log;
  reset_practice_log_state();
}

TEST(PracticeAppend, HeaderOnceThenOneLineEachAndADamagedLogIsOnlyAppendedTo) {
  test::TempDir dir;
  EXPECT_TRUE(append_practice_line("practice.csv", "a"));
  EXPECT_TRUE(append_practice_line("practice.csv", "b"));
  EXPECT_EQ(text_of("practice.csv"), kHeader + "a\r\nb\r\n");

  struct Damage {
    const char* why;
    std::string bytes, after;
  };
  // A log that does not end in a line feed gets a line break first, so the new line never joins a
  // broken one. The header is written only when the file is empty. The explicit length 5 keeps the
  // zero byte and the q after it.
  const std::vector<Damage> cases = {
      {"a line cut short", kHeader + "2027-01-15T13:30:00+05:30,1,+,0-",
       kHeader + "2027-01-15T13:30:00+05:30,1,+,0-\r\nz\r\n"},
      {"random bytes", std::string("\x01\xff\"\x00q", 5), std::string("\x01\xff\"\x00q", 5) + "\r\nz\r\n"},
      {"whole lines, no header", "x\n", "x\nz\r\n"},
      {"empty", "", kHeader + "z\r\n"},
  };
  for (const Damage& d : cases) {
    test::write_file("practice.csv", std::vector<unsigned char>(d.bytes.begin(), d.bytes.end()));
    EXPECT_TRUE(append_practice_line("practice.csv", "z")) << d.why;
    EXPECT_EQ(text_of("practice.csv"), d.after) << d.why;
  }
}

// Sets the file-size limit with the signal for a write past it ignored.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // the append can report.
    previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit is lowered; the hard limit stays, so the destructor may raise it again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  rlimit saved{};
  void (*previous)(int) = nullptr;
};

TEST(PracticeAppend, ALogThatCannotBeWrittenIsSkippedAndLeftAsItWas) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const std::string full = kHeader + "x\r\n";
  struct Case {
    const char* why;
    std::function<void()> make;
  };
  // Opening a pipe for writing normally blocks until a reader comes, so that case also shows that
  // the append does not hang. The link case checks that no missing directory is created.
  const std::vector<Case> cases = {
      {"read-only file",
       [&] {
         test::write_file("practice.csv", std::vector<unsigned char>(full.begin(), full.end()));
         chmod("practice.csv", 0444);
       }},
      {"a directory in its place", [] { fs::create_directory("practice.csv"); }},
      {"a pipe in its place", [] { mkfifo("practice.csv", 0644); }},
      {"a dangling link into a missing directory", [] { fs::create_symlink("missing/practice.csv", "practice.csv"); }},
  };
  for (const Case& c : cases) {
    c.make();
    EXPECT_FALSE(append_practice_line("practice.csv", "z")) << c.why;
    std::error_code ec;
    // Only the read-only case leaves a regular file here; the others have no contents to compare.
    if (fs::is_regular_file("practice.csv", ec)) {
      EXPECT_EQ(text_of("practice.csv"), full) << c.why;
    }
    EXPECT_FALSE(fs::exists("missing", ec)) << c.why;
    // Write permission is given back and the object removed, so the next case can put its own
    // under the same name.
    chmod("practice.csv", 0644);
    fs::remove_all("practice.csv", ec);
  }
  {
    // A full disk: the file may grow by no byte.
    test::write_file("practice.csv", std::vector<unsigned char>(full.begin(), full.end()));
    // The limit equals the present size, so even one added byte exceeds it. The inner block lifts
    // it again before the file is read.
    const FileSizeLimit limit(full.size());
    EXPECT_FALSE(append_practice_line("practice.csv", "z"));
  }
  EXPECT_EQ(text_of("practice.csv"), full);
}

TEST(PracticeAppend, TwoProcessesAppendingAtOnceLoseAndSplitNoLine) {
  test::TempDir dir;
  constexpr int kLines = 3000;
  // Long lines, so that a split write would show.
  const std::string filler(180, 'x');
  pid_t children[2];
  for (int who = 0; who < 2; ++who) {
    // Both children start without a log, so they also compete to create it. The checks below
    // accept exactly one header, in the first line.
    children[who] = fork();
    ASSERT_GE(children[who], 0);
    if (children[who] == 0) {
      for (int i = 0; i < kLines; ++i)
        if (!append_practice_line("practice.csv", std::to_string(who) + "," + std::to_string(i) + "," + filler))
          _exit(2);
      // _exit skips destructors and the test framework's shutdown, so a child cannot remove the
      // temporary directory the other processes still use.
      _exit(0);
    }
  }
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::istringstream in(text_of("practice.csv"));
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line + "\n", kHeader.substr(0, kHeader.size() - 1) + "\n");
  int next[2] = {0, 0};
  int count = 0;
  while (std::getline(in, line)) {
    ++count;
    // The length is the writer's digit and a comma, the index, a comma, the filler and the
    // carriage return that getline leaves: 2 + 1 + 1 + 180 + 1 = 185 for index 0.
    ASSERT_EQ(line.size(), 2 + std::to_string(next[line[0] - '0']).size() + 1 + filler.size() + 1) << line;
    const int who = line[0] - '0';
    ASSERT_TRUE(who == 0 || who == 1) << line;
    // The writers may interleave in any way, but each one's indexes must rise without a gap, which
    // shows lost, doubled and swapped lines alike.
    EXPECT_EQ(line, std::to_string(who) + "," + std::to_string(next[who]) + "," + filler + "\r");
    ++next[who];
  }
  EXPECT_EQ(count, 2 * kLines);
  EXPECT_EQ(next[0], kLines);
  EXPECT_EQ(next[1], kLines);
}

}  // namespace

namespace {

// A Weak Ones game's card gets the column `chosen` after the others; an
// ordinary game's line stops before it, as it always has. A log begun by a
// Weak Ones card names the column in its header.
TEST(PracticeLine, AWeakOnesCardTellsHowItWasChosen) {
  PracticeLine l;
  l.started = "2027-01-15T13:30:00+05:30";
  l.card = 2;
  l.operation = Operation::add;
  l.size = 10;
  l.upper = 7;
  l.lower = 8;
  l.answer = 15;
  l.typed = 14;
  l.typing_us = 2000000;
  // 7 + 8 is 15, so the typed 14 is named "off by one". With chosen left at its default, the line
  // must end right there.
  const std::string ordinary = "2027-01-15T13:30:00+05:30,2,+,0-9,,7,8,15,14,0,0,2.0,0,,off by one";
  EXPECT_EQ(format_practice_line(l), ordinary);
  struct Case {
    Chosen chosen;
    const char* word;
  } cases[] = {{Chosen::weak, "weak"},
               {Chosen::untried, "new"},
               {Chosen::review, "review"},
               {Chosen::rest, "rest"},
               {Chosen::step, "step"}};
  for (const Case& c : cases) {
    l.chosen = c.chosen;
    EXPECT_EQ(format_practice_line(l), ordinary + "," + c.word);
  }
  test::TempDir dir;
  // After the loop l still holds the last case, so its line ends in ",step". The flag matters for
  // the header of a new log; the ordinary line that follows leaves that header as it is.
  EXPECT_TRUE(append_practice_line("practice.csv", format_practice_line(l), true));
  EXPECT_TRUE(append_practice_line("practice.csv", ordinary, false));
  EXPECT_EQ(text_of("practice.csv"),
            kHeader.substr(0, kHeader.size() - 2) + ",chosen\r\n" + ordinary + ",step\r\n" + ordinary + "\r\n");
}

}  // namespace
