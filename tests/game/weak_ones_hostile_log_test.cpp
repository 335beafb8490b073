// SPDX-License-Identifier: GPL-3.0-or-later
// Practice logs that cannot help, on a real file system: a pipe, a directory,
// a link, damaged lines, a huge log (in UTF-8 and in UTF-16), a read-only
// one, a spreadsheet's save in its own forms and in UTF-16. The set-up panel never waits on them and the game is
// never stopped: the Weak Ones game is simply not offered, or is dealt from
// the lines that can be read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/conio.h"
#include "practice/deck.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/practice/log_text.h"
#include "tests/support/fixture.h"

namespace fs = std::filesystem;
using test::Play;
using test::Player;
using test::RunResult;

namespace {

// A log in which 7 + 8 is weak (wrong three times) among ten other cards of addition 0-9.
std::string weak_log() {
  LogText log;
  for (int i = 0; i < 10; ++i) log.right("2027-01-12", '+', "0-9", i % 5, 1 + i % 3, 1, 2.0);
  for (int i = 0; i < 3; ++i) log.add("2027-01-13", '+', "0-9", 7, 8, 14, 2.0);
  return log.text;
}

void write_text(const std::string& name, const std::string& text) {
  test::write_file(name, {text.begin(), text.end()});
}

class HostileLogTest : public test::ProgramTest {
 protected:
  struct Outcome {
    RunResult result;
    bool offered = false;
    int cards = 0, seven_eight = 0;
  };

  // A game of addition 0-9, 10 problems: the lock question answered "Weak
  // Ones" when it offers it, "No, Thanks" when not (two Downs would lock).
  Outcome play() {
    new_run();
    host.set_wall_base(1800000000);  // 2027-01-15
    test::WatchingHost watch(host);
    Player player(g, watch);
    Outcome out;
    auto answer = watch.on_wait;
    bool asked = false;
    watch.on_wait = [&, answer](std::int64_t deadline, bool wake) -> std::optional<std::uint16_t> {
      if (!asked && wake && deadline == con::kForever && host::row_text(19, 35, 44) == "Set  Lock?") {
        asked = true;
        out.offered = host::row_text(23, 35, 44) == "Weak Ones ";
        if (out.offered) {
          con::push_key(kw::down);
          con::push_key(kw::down);
        }
      }
      return answer(deadline, wake);
    };
    host.keys({kw::enter, kw::enter, kw::down, kw::enter, kw::enter, kw::enter, kw::enter, kw::enter});
    out.result = test::run([&] { play_games(g); });
    out.cards = static_cast<int>(player.cards.size());
    for (const Player::Card& c : player.cards) out.seven_eight += c.upper == 7 && c.lower == 8 ? 1 : 0;
    return out;
  }
};

TEST_F(HostileLogTest, ALogThatCannotBeReadIsNotOfferedAndTheGamePlaysOn) {
  // A good log elsewhere, for the link.
  const fs::path elsewhere = dir.path() / "elsewhere.csv";
  write_text(elsewhere.string(), weak_log());
  struct Case {
    const char* why;
    std::function<void()> make;
  } cases[] = {
      {"a pipe", [] { ASSERT_EQ(::mkfifo("practice.csv", 0644), 0); }},
      {"a directory", [] { fs::create_directory("practice.csv"); }},
      {"a link to a log", [&] { fs::create_symlink(elsewhere, "practice.csv"); }},
      {"nothing but damage",
       [] {
         std::string text;
         for (int i = 0; i < 400; ++i) text += std::string(1, static_cast<char>(i * 37 % 256)) + "\"\x01,,;\r\n";
         write_text("practice.csv", text);
       }},
      {"empty", [] { write_text("practice.csv", ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::error_code ignored;
    fs::remove_all("practice.csv", ignored);
    c.make();
    const Outcome out = play();
    EXPECT_EQ(out.result.end, RunResult::End::navigated);
    EXPECT_FALSE(out.offered);
    EXPECT_EQ(out.cards, 10);
    EXPECT_EQ(g.settings.weak_ones, 0);
    fs::remove_all("practice.csv", ignored);
  }
  EXPECT_EQ(test::read_file(elsewhere.string()).size(), weak_log().size()) << "the link was followed";
}

TEST_F(HostileLogTest, ALogThatCanBeReadInPartDealsFromTheLinesItHas) {
  struct Case {
    const char* why;
    std::function<void()> make;
  } cases[] = {
      {"damaged lines among the good ones",
       [] {
         const std::string good = weak_log();
         std::string text;
         std::size_t at = 0;
         for (int line = 0; at < good.size(); ++line) {
           const std::size_t end = good.find('\n', at) + 1;
           text += good.substr(at, end - at);
           at = end;
           text += line % 2 == 0 ? std::string("\x01\xff\"broken,,\r\n") : std::string(6000, 'x') + "\r\n";
         }
         text += "2027-01-13T10:00:00+01:00,9,+,0-9";  // cut short, no line end
         write_text("practice.csv", text);
       }},
      {"a spreadsheet's save: semicolons, quotes, whole seconds, a decimal comma, a byte-order mark",
       [] {
         std::string text =
             "\xEF\xBB\xBF\"Started\";\"Card\";\"Operation\";\"Range\";\"Lock\";\"First\";\"Second\";"
             "\"Answer\";\"Typed\";\"Right\";\"Bonus\";\"Seconds\";\"Backspaces\";\"Carries\";"
             "\"Mistake\";\"Chosen\"\r\n";
         for (int i = 0; i < 10; ++i)
           text += "\"2027-01-12T10:00:00+01:00\";" + std::to_string(i + 1) + ";\"+\";\"0-9\";;" +
                   std::to_string(i % 5) + ";1;" + std::to_string(i % 5 + 1) + ";" + std::to_string(i % 5 + 1) +
                   ";1;0;2;0;;;\r\n";
         for (int i = 0; i < 3; ++i)
           text += "\"2027-01-13T10:00:00+01:00\";" + std::to_string(i + 1) +
                   ";\"+\";\"0-9\";;7;8;15;14;0;0;2,0;0;;\"off by one\";\"weak\"\r\n";
         write_text("practice.csv", text);
       }},
      {"UTF-16, as a spreadsheet saves \"Unicode text\"",
       [] {
         std::string text = "\xFF\xFE";
         for (const char c : weak_log()) text += std::string(1, c) + '\0';
         write_text("practice.csv", text);
       }},
      {"read-only",
       [] {
         write_text("practice.csv", weak_log());
         ::chmod("practice.csv", 0444);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::error_code ignored;
    fs::remove_all("practice.csv", ignored);
    c.make();
    const auto before = test::read_file("practice.csv");
    const Outcome out = play();
    EXPECT_EQ(out.result.end, RunResult::End::navigated);
    EXPECT_TRUE(out.offered);
    EXPECT_EQ(g.settings.weak_ones, 1);
    EXPECT_EQ(out.cards, 10);
    EXPECT_GE(out.seven_eight, 3) << "7 + 8 is weak in the lines that can be read";
    if (std::string(c.why) == "read-only") {
      EXPECT_EQ(test::read_file("practice.csv"), before) << "written to";
    }
    ::chmod("practice.csv", 0644);
    fs::remove_all("practice.csv", ignored);
  }
}

TEST_F(HostileLogTest, AHugeLogIsReadOnlyFromItsHeaderAndItsLastLines) {
  // 12 MB of cards of 0-19 subtraction, then the weak 7 + 8 of addition 0-9
  // at the end: as the game writes it, in UTF-16, and saved by a spreadsheet
  // with semicolons and its first two columns swapped (only its header says so).
  // Every line its own card (a card read twice counts once): games a second
  // apart on the same day, nine cards each, every line as long.
  const std::string line = "2026-01-12T10:00:00+01:00,1,-,0-19,,15,7,8,8,1,0,2.0,0,,\r\n";
  std::string text(kHeader);
  const std::size_t lines = (12u << 20) / line.size();
  text.reserve(lines * line.size() + 4096);
  for (std::size_t i = 0; i < lines; ++i) {
    const std::size_t second = i / 9;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "2026-01-12T%02zu:%02zu:%02zu+01:00,%zu", second / 3600, second / 60 % 60,
                  second % 60, i % 9 + 1);
    text += stamp + line.substr(std::string_view(stamp).size());
  }
  const std::string tail = weak_log();
  text += tail.substr(tail.find('\n') + 1);  // without its header
  enum class Form { game, utf16, spreadsheet };
  for (const Form form : {Form::game, Form::utf16, Form::spreadsheet}) {
    SCOPED_TRACE(form == Form::game ? "the game's" : form == Form::utf16 ? "UTF-16" : "a spreadsheet's");
    std::string bytes;
    bytes.reserve(2 * text.size() + 2);
    if (form == Form::utf16) {
      bytes = "\xFF\xFE";
      for (const char c : text) bytes += std::string(1, c) + '\0';
    } else if (form == Form::spreadsheet) {
      // Each line "a,b,rest" becomes "b;a;rest" with every comma a semicolon.
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at) + 1;
        std::string l = text.substr(at, end - at);
        const std::size_t one = l.find(','), two = l.find(',', one + 1);
        l = l.substr(one + 1, two - one - 1) + "," + l.substr(0, one) + l.substr(two);
        for (char& c : l) c = c == ',' ? ';' : c;
        bytes += l;
        at = end;
      }
    } else {
      bytes = text;
    }
    write_text("practice.csv", bytes);
    const practice::PracticeLog read = practice::read_log_for_deck("practice.csv");
    EXPECT_EQ(read.unreadable, 0) << "the line cut by the seek is skipped, not counted";
    const std::size_t bytes_a_line = form == Form::utf16 ? 2 * line.size() : line.size();
    EXPECT_LT(read.cards.size(), (practice::kDeckLogBytes + 4096) / bytes_a_line) << "more than the last part read";
    EXPECT_GT(read.cards.size(), (practice::kDeckLogBytes - 4096) / bytes_a_line);
    ASSERT_FALSE(read.cards.empty());
    EXPECT_EQ(read.cards.back().upper, 7);
    EXPECT_TRUE(practice::offers_weak_ones(read, Operation::add, 10));

    const Outcome out = play();
    EXPECT_EQ(out.result.end, RunResult::End::navigated);
    EXPECT_TRUE(out.offered);
    EXPECT_EQ(out.cards, 10);
    EXPECT_GE(out.seven_eight, 3);
  }
}

}  // namespace
