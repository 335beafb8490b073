// SPDX-License-Identifier: GPL-3.0-or-later
// The --report command of the executable, on real files in a temporary
// directory: where the log is found, where the page goes, the child's name,
// the class page, and the files it must refuse or must not write through.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "practice/log_columns.h"
#include "practice/mistake.h"
#include "state/fame_table.h"
#include "tests/practice/known_log.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& name, const std::string& text) {
  fs::create_directories(name.parent_path().empty() ? "." : name.parent_path());
  std::ofstream(name, std::ios::binary) << text;
}

// What a run of `shirewise --report ...` printed and returned.
struct RunResult {
  int code = -1;
  std::string out, err;
  long peak_kb = 0;
};

// Runs the executable with `args` after `env` (VAR=value ...), in the current directory.
RunResult report_run(const std::string& args, const std::string& env = "") {
  const std::string command = "env " + env + " timeout 20 " + std::string(SW_BINARY_DIR) + "/app/shirewise " + args +
                              " </dev/null >run-out.txt 2>run-err.txt";
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  RunResult r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = text_of("run-out.txt");
  r.err = text_of("run-err.txt");
  r.peak_kb = usage.ru_maxrss;
  return r;
}

TEST(ReportCommand, FindsTheLogHereInAFolderOrInTheDesktopDataFolderAndSaysWhich) {
  test::TempDir dir;
  const std::string xdg = "XDG_DATA_HOME=" + (dir.path() / "xdg").string() + " HOME=" + (dir.path() / "home").string();
  // None anywhere.
  RunResult r = report_run("--report", xdg);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("practice.csv"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("desktop data folder"), std::string::npos) << r.err;
  // In the desktop data folder only (also by HOME when XDG_DATA_HOME is unset).
  struct Case {
    std::string env;
    fs::path folder;
  };
  for (const Case& c :
       {Case{xdg, dir.path() / "xdg/shirewise"},
        Case{"-u XDG_DATA_HOME HOME=" + (dir.path() / "home").string(), dir.path() / "home/.local/share/shirewise"}}) {
    put(c.folder / "practice.csv", kKnownLog);
    r = report_run("--report", c.env);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, (c.folder / "report.html").string() + "\n");
    EXPECT_NE(r.err.find("desktop data folder " + c.folder.string()), std::string::npos) << r.err;
    EXPECT_NE(text_of(c.folder / "report.html").find("<b>8</b><span>cards</span>"), std::string::npos);
    // The data folder's name is no child's name.
    EXPECT_NE(text_of(c.folder / "report.html").find("<h1>SHIRE WISE practice report</h1>"), std::string::npos);
  }
  // One here wins, and is named after this folder.
  fs::create_directory("Robin");
  fs::current_path("Robin");
  put("practice.csv", kKnownLog);
  r = report_run("--report", xdg);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(text_of("report.html").find("<h1>SHIRE WISE practice report: Robin</h1>"), std::string::npos);
  fs::current_path("..");
}

TEST(ReportCommand, WritesWhereItIsToldWithTheNameItIsGiven) {
  test::TempDir dir;
  put("kids/Sam/practice.csv", kKnownLog);
  RunResult r = report_run("--report kids/Sam");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, (dir.path() / "kids/Sam/report.html").string() + "\n");
  EXPECT_NE(text_of("kids/Sam/report.html").find("report: Sam</h1>"), std::string::npos);

  // -o into another folder, the log's folder read-only; --name with a character to escape.
  fs::permissions("kids/Sam", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directory("out");
  r = report_run("--report kids/Sam -o out/sam.html --name 'Sam <3'");
  fs::permissions("kids/Sam", fs::perms::owner_all);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, (dir.path() / "out/sam.html").string() + "\n");
  EXPECT_NE(text_of("out/sam.html").find("report: Sam &lt;3</h1>"), std::string::npos);

  // -o - : the page on standard output, nothing written.
  fs::remove("kids/Sam/report.html");
  r = report_run("--report kids/Sam -o -");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(r.out.find("<b>8</b><span>cards</span>"), std::string::npos);
  EXPECT_FALSE(fs::exists("kids/Sam/report.html"));

  // A folder the page cannot be written to: said, exit 1.
  r = report_run("--report kids/Sam -o missing/dir/x.html");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("could not write"), std::string::npos) << r.err;

  // Arguments that ask for nothing sensible.
  for (const char* args : {"--report -o", "--report kids/Sam --name", "--report kids/Sam --name a --name b"}) {
    r = report_run(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
}

TEST(ReportCommand, RefusesWhatIsNoLogAtOnceWithAMessageThatSaysWhat) {
  test::TempDir dir;
  struct Case {
    const char* why;
    void (*make)();
    const char* said;
  };
  const Case cases[] = {
      {"no log", [] {}, "play a game"},
      {"a directory", [] { fs::create_directory("practice.csv"); }, "is a directory"},
      {"a pipe nobody writes", [] { mkfifo("practice.csv", 0644); }, "not a regular file"},
      {"a link to /dev/zero", [] { fs::create_symlink("/dev/zero", "practice.csv"); }, "not a regular file"},
      {"a dangling link", [] { fs::create_symlink("nowhere/practice.csv", "practice.csv"); }, "not a regular file"},
      {"a link to a log elsewhere",
       [] {
         put("elsewhere.csv", kKnownLog);
         fs::create_symlink("elsewhere.csv", "practice.csv");
       },
       "not a regular file"},
      {"no read permission",
       [] {
         put("practice.csv", kKnownLog);
         chmod("practice.csv", 0);
       },
       "cannot read"},
  };
  for (const Case& c : cases) {
    if (std::string(c.why) == "no read permission" && geteuid() == 0) continue;  // root reads it all the same
    fs::remove_all("practice.csv");
    c.make();
    const RunResult r = report_run("--report .");
    EXPECT_EQ(r.code, 1) << c.why << ": " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.why << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.why << ": " << r.err;
    EXPECT_FALSE(fs::exists("report.html")) << c.why;
    fs::remove_all("practice.csv");
  }
}

TEST(ReportCommand, ThePageGoesInThroughANewFileAndNoLinkIsWrittenThrough) {
  test::TempDir dir;
  put("practice.csv", kKnownLog);
  put("victim.txt", "keep me");
  fs::create_symlink("victim.txt", "report.html.tmp");
  fs::create_symlink("victim.txt", ".report.html.XXXXXX");
  const RunResult r = report_run("--report .");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(text_of("victim.txt"), "keep me");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("report.html")));
  // Nothing left behind but the page.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(".")) entries += e.path().filename().string().rfind(".report", 0) == 0;
  EXPECT_EQ(entries, 1) << "only the link named like a temporary file";
  // A page that was a link is replaced, not written through.
  fs::remove("report.html");
  fs::create_symlink("victim.txt", "report.html");
  EXPECT_EQ(report_run("--report .").code, 0);
  EXPECT_EQ(text_of("victim.txt"), "keep me");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("report.html")));
}

TEST(ReportCommand, ALineLongerThanAnyTheGameWritesIsSkippedWithoutBeingHeld) {
  test::TempDir dir;
  {
    std::ofstream out("practice.csv", std::ios::binary);
    out << kKnownLog;
    const std::string block(1 << 20, '7');
    for (int i = 0; i < 256; ++i) out << block;  // 256 MB without a line end
    // (The known log's cards again, in games a month later: other cards, as the same lines would count once.)
    out << "\r\n"
        << std::regex_replace(kKnownLog.substr(std::string(kHeader).size()), std::regex("2027-01-1"), "2027-02-1");
  }
  const RunResult r = report_run("--report .");
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string page = text_of("report.html");
  EXPECT_NE(page.find("<b>16</b><span>cards</span>"), std::string::npos) << "the cards on both sides of it";
  EXPECT_NE(page.find("1 longer than any line the game writes: line 12"), std::string::npos);
  EXPECT_LT(r.peak_kb, 64 * 1024) << "the long line is not held in memory";
}

// A card line of a child: the game start, the card, and the sum typed.
std::string card_line(const char* started, int card, char op, int upper, int lower, int typed, double seconds) {
  const int answer = op == '+' ? upper + lower : upper - lower;
  char line[200];
  std::snprintf(
      line, sizeof line, "%s,%d,%c,0-9,,%d,%d,%d,%d,%d,0,%.1f,0,,%s\r\n", started, card, op, upper, lower, answer,
      typed, typed == answer ? 1 : 0, seconds,
      std::string(practice::mistake_name(practice::classify_mistake(operation_of_sign(op), upper, lower, typed)))
          .c_str());
  return line;
}

TEST(ReportCommand, AClassPageFromThreeChildrensFoldersHasTheFiguresWorkedByHand) {
  test::TempDir dir;
  // Ann and Ben started a game in the same second; each keeps to her or his own.
  const char* same = "2027-03-01T10:00:00+01:00";
  std::string ann = kHeader, ben = kHeader, cy = kHeader;
  for (int i = 1; i <= 12; ++i)
    ann += card_line(same, i, '+', 7, 8, i % 3 == 0 ? 15 : 5,
                     4.0);  // 4 of 12 right, each in 4.0 s: slow (3.5 s for two digits)
  ben += card_line(same, 1, '+', 2, 3, 5, 2.0);
  ben += card_line("2027-03-02T10:00:00+01:00", 1, '-', 9, 4, 5, 3.0);
  ben += card_line("2027-03-02T10:00:00+01:00", 2, '-', 9, 4, 4, 1.5);  // 2 of 3 right, 6.5 s
  put("class/Ann/practice.csv", ann);
  put("class/Ben/practice.csv", ben);
  put("class/Cy/practice.csv", cy);     // a header and no card
  fs::create_directories("class/Dee");  // no log at all
  const RunResult r = report_run("--report class/Ann class/Ben class/Cy class/Dee -o class/4b.html");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("class/Dee/practice.csv"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, (dir.path() / "class/4b.html").string() + "\n" + (dir.path() / "class/4b-Ann.html").string() + "\n" +
                       (dir.path() / "class/4b-Ben.html").string() + "\n" + (dir.path() / "class/4b-Cy.html").string() +
                       "\n");
  const std::string page = text_of("class/4b.html");
  for (const char* row :
       {"<td><a href=\"4b-Ann.html\">Ann</a></td><td>1 Mar 2027</td><td>1</td><td>12</td><td>33%</td><td>48 s</td>"
        "<td>7 + 8</td>",
        "<td><a href=\"4b-Ben.html\">Ben</a></td><td>2 Mar 2027</td><td>2</td><td>3</td><td>67%</td><td>7 s</td>"
        "<td>too few cards yet</td>",
        "<td><a href=\"4b-Cy.html\">Cy</a></td><td>&ndash;</td><td>0</td><td>0</td><td>&ndash;</td><td>0 s</td>",
        "<td>Dee</td><td colspan=\"6\""}) {
    EXPECT_NE(page.find(row), std::string::npos) << row << "\n" << page;
  }
  EXPECT_NE(text_of("class/4b-Ann.html").find("<b>1</b><span>game</span>"), std::string::npos);
  EXPECT_NE(text_of("class/4b-Ben.html").find("<b>2</b><span>games</span>"), std::string::npos);
  EXPECT_NE(text_of("class/4b-Ann.html")
                .find("<b>7 + 8 = 15</b> &mdash; wrong 3 of the last 5 tries, slow 2 of the last 5 (the carry is "
                      "forgotten)"),
            std::string::npos);
}

// The class page's links reach the children's pages whatever the name given
// to -o holds: a "?" or "#" would end the path, a "%" start an escape, and a
// colon before any slash would make the rest a link of another kind.
TEST(ReportCommand, TheClassPageLinksToEachChildsPageWhateverItsFileIsCalled) {
  test::TempDir dir;
  put("Ann/practice.csv", std::string(kHeader) + card_line("2027-03-01T10:00:00+01:00", 1, '+', 2, 3, 5, 2.0));
  put("Ben/practice.csv", std::string(kHeader) + card_line("2027-03-01T10:00:00+01:00", 1, '+', 2, 3, 4, 2.0));
  const RunResult r = report_run("--report Ann Ben -o 'c:4b?#50%.html'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists("c:4b?#50%-Ann.html"));
  EXPECT_TRUE(fs::exists("c:4b?#50%-Ben.html"));
  const std::string page = text_of("c:4b?#50%.html");
  EXPECT_NE(page.find("<a href=\"c%3A4b%3F%2350%25-Ann.html\">Ann</a>"), std::string::npos) << page;
  EXPECT_NE(page.find("<a href=\"c%3A4b%3F%2350%25-Ben.html\">Ben</a>"), std::string::npos) << page;
}

// The --report command of the executable, in a temporary directory.
int run_report_command(std::string* out) {
  const std::string command = std::string(SW_BINARY_DIR) + "/app/shirewise --report </dev/null >out.txt 2>&1";
  const int status = std::system(command.c_str());
  const auto bytes = test::read_file("out.txt");
  out->assign(bytes.begin(), bytes.end());
  return WEXITSTATUS(status);
}

TEST(ReportCommand, WritesTheReportBesideTheLogOrSaysThereIsNone) {
  test::TempDir dir;
  std::string out;
  EXPECT_EQ(run_report_command(&out), 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("practice.csv"), std::string::npos) << out;
  EXPECT_FALSE(test::file_exists("report.html"));

  test::write_file("practice.csv", std::vector<unsigned char>(kKnownLog.begin(), kKnownLog.end()));
  EXPECT_EQ(run_report_command(&out), 0);
  EXPECT_EQ(out, (dir.path() / "report.html").string() + "\n");
  const auto page = test::read_file("report.html");
  EXPECT_NE(std::string(page.begin(), page.end()).find("2 lines of practice.csv could not be read"), std::string::npos);
  EXPECT_EQ(test::read_file("practice.csv"), std::vector<unsigned char>(kKnownLog.begin(), kKnownLog.end()));
}

// A text as UTF-16 (its bytes taken as Latin-1), little- or big-endian, with or without the byte-order mark.
std::string utf16_of(const std::string& text, bool big_endian, bool mark) {
  std::string out;
  auto unit = [&](unsigned u) {
    out += static_cast<char>(big_endian ? u >> 8 : u & 0xFF);
    out += static_cast<char>(big_endian ? u & 0xFF : u >> 8);
  };
  if (mark) unit(0xFEFF);
  for (const char c : text) unit(static_cast<unsigned char>(c));
  return out;
}

// The known log with every `started` value written another way.
std::string with_started(const std::string& day15, const std::string& day16) {
  std::string log = kKnownLog;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"2027-01-15T13:30:00+05:30", day15},
                                 std::pair<std::string, std::string>{"2027-01-16T09:00:00+05:30", day16}})
    for (std::size_t at = log.find(from); at != std::string::npos; at = log.find(from, at + to.size()))
      log.replace(at, from.size(), to);
  return log;
}

// A log saved by a spreadsheet as UTF-16 text, or with its dates rewritten
// day first, reads as the game's own: the same 8 cards of 2 games on 2 days
// (and the same 2 lines that cannot be read). A date with slashes, whose day
// and month could stand either way round, is named, and so is a log none of
// whose lines can be read: no page, exit status 1.
TEST(ReportCommand, ALogSavedAsUtf16OrWithItsDatesDayFirstReadsAndOneThatCannotBeReadIsNamed) {
  struct Case {
    const char* what;
    std::string bytes;
    int code;
    const char* said;  // on the page, or on standard error when no page
  } cases[] = {
      {"UTF-16 little-endian with its mark", utf16_of(kKnownLog, false, true), 0, "<b>8</b><span>cards</span>"},
      {"UTF-16 little-endian without", utf16_of(kKnownLog, false, false), 0, "<b>8</b><span>cards</span>"},
      {"UTF-16 big-endian with its mark", utf16_of(kKnownLog, true, true), 0, "<b>8</b><span>cards</span>"},
      {"UTF-16 with tabs, as a spreadsheet's Unicode text",
       utf16_of(std::regex_replace(kKnownLog, std::regex(","), "\t"), false, true), 0, "<b>2</b><span>games</span>"},
      {"dd.mm.yyyy hh:mm", with_started("15.01.2027 13:30", "16.01.2027 09:00"), 0, "<b>15 Jan 2027</b><span>first"},
      {"dd.mm.yy hh:mm:ss", with_started("15.01.27 13:30:00", "16.01.27 9:00:00"), 0, "<b>16 Jan 2027</b><span>last"},
      {"yyyy-mm-dd hh:mm:ss", with_started("2027-01-15 13:30:00", "2027-01-16 09:00:00"), 0,
       "<b>8</b><span>cards</span>"},
      {"dates with slashes", with_started("01/15/2027 13:30", "01/16/2027 09:00"), 1,
       "8 with the date written with slashes, whose day and month could stand either way round"},
      {"UTF-32", utf16_of(utf16_of(kKnownLog, false, false), false, false), 1, "no line of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    put("practice.csv", c.bytes);
    const RunResult r = report_run("--report .");
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.code == 0) {
      const std::string page = text_of("report.html");
      EXPECT_NE(page.find(c.said), std::string::npos) << page;
      EXPECT_NE(page.find("<b>8</b><span>cards</span>"), std::string::npos);
      EXPECT_NE(page.find("<b>2</b><span>games</span>"), std::string::npos);
      EXPECT_NE(page.find("2 lines of practice.csv could not be read"), std::string::npos);
    } else {
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists("report.html")) << "no page that says no cards were played";
    }
  }
}

// Two children "Ana" and "ana" get two pages whose names differ in more than
// case, so that neither overwrites the other on a FAT stick; a name of 300
// letters gets a page with a shortened name (the page shows it whole); and a
// page that cannot be written at all is said, with exit status 1.
TEST(ReportCommand, ClassPagesOfNamesThatDifferOnlyInCaseOrAreVeryLongAreKeptApart) {
  test::TempDir dir;
  const std::string card = std::string(kHeader) + card_line("2027-03-01T10:00:00+01:00", 1, '+', 2, 3, 5, 2.0);
  put("x/Ana/practice.csv", card);
  put("y/ana/practice.csv", card);
  put("z/Long/practice.csv", card);
  put("w/Émile/practice.csv", card);
  put("v/émile/practice.csv", card);
  const std::string long_name(300, 'L');
  RunResult r = report_run("--report x/Ana y/ana z/Long w/Émile v/émile --name Ana --name ana --name " + long_name);
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator("."))
    if (entry.path().filename().string().rfind("class-report-", 0) == 0) pages.push_back(entry.path().filename());
  ASSERT_EQ(pages.size(), 5u) << r.out;
  std::set<std::string> folded;
  for (std::string name : pages) {
    EXPECT_LE(name.size(), 255u) << name;
    std::string lower;
    for (const char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("\xC3\x89") != std::string::npos) lower.replace(lower.find("\xC3\x89"), 2, "\xC3\xA9");  // É
    EXPECT_TRUE(folded.insert(lower).second) << name << " would overwrite another page on FAT";
  }
  EXPECT_NE(text_of("class-report-Ana.html").find("report: Ana</h1>"), std::string::npos);
  EXPECT_NE(text_of("class-report-ana-2.html").find("report: ana</h1>"), std::string::npos);
  const std::string long_page = "class-report-" + std::string(120, 'L') + ".html";
  EXPECT_NE(text_of(long_page).find("report: " + long_name + "</h1>"), std::string::npos);
  EXPECT_NE(text_of("class-report.html").find(">" + long_name + "</a>"), std::string::npos);

  // The class page named so long that no child's page fits beside it: a page is written as a hidden
  // ".NAME.XXXXXX" first, 1 + 240 + 5 + 7 = 253 bytes for the class page, 1 + 240 + 9 + 7 = 257 for Ana's.
  const std::string stem(240, 'c');
  r = report_run("--report x/Ana y/ana -o " + stem + ".html");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("could not write Ana's page"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(stem + ".html")) << "the class page itself is written";
}

}  // namespace

namespace {

// A game of `cards` cards of 0-9 addition that started at `started`, the
// upper numbers from `first` on, every answer right and quick.
std::string game_lines(const char* started, int first, int cards = 5) {
  std::string out;
  for (int i = 0; i < cards; ++i) out += card_line(started, i + 1, '+', (first + i) % 10, 2, (first + i) % 10 + 2, 2.0);
  return out;
}

// The rows of a class page as "name: games games, cards cards" in order.
std::string class_rows(const std::string& page) {
  std::string out;
  const std::regex row(
      "<tr><td>(?:<a href=\"[^\"]*\">)?([^<]*)(?:</a>)?</td><td>[^<]*</td><td>(\\d+)</td><td>(\\d+)</td>");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it)
    out += (*it)[1].str() + ": " + (*it)[2].str() + " games, " + (*it)[3].str() + " cards; ";
  const std::regex failed("<tr><td>([^<]*)</td><td colspan=\"6\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), failed); it != std::sregex_iterator(); ++it)
    out += (*it)[1].str() + ": none; ";
  return out;
}

}  // namespace

// The logs a teacher is handed (a file for each tablet, and folders) each
// named on the command line: the status is 0 only when every log named was
// read and every page written; a folder of a child who has not played yet is
// a row that says so; -o into a folder that does not exist is said plainly.
TEST(ReportCommand, TheStatusSaysWhetherEveryLogWasReadAndEveryPageWritten) {
  test::TempDir dir;
  const std::string ana = std::string(kHeader) + game_lines("2027-03-01T10:00:00+01:00", 1);
  const std::string ben = std::string(kHeader) + game_lines("2027-03-01T10:00:05+01:00", 4);
  put("ana.csv", ana);
  put("practice-Ben.csv", ben);
  put("practice-Ben (1).csv", ben + game_lines("2027-03-02T10:00:00+01:00", 6));  // the same file, a day later
  put("junk.csv", "Dear diary\r\nno cards here\r\n");
  put("class/Cy/practice.csv", std::string(kHeader) + game_lines("2027-03-01T10:00:07+01:00", 2, 10));
  fs::create_directories("class/Dee");
  struct Case {
    const char* args;
    int code;
    const char* said;  // on standard error ("" when nothing), or in the page written
    const char* page;  // the page written ("" for none)
    const char* rows;  // a class page's rows, or a child's page's cards
  } cases[] = {
      {"--report ana.csv", 0, "", "ana.html", "<h1>SHIRE WISE practice report: ana</h1>"},
      {"--report practice-Ben.csv 'practice-Ben (1).csv'", 0, "", "practice-Ben.html", "<b>10</b><span>cards</span>"},
      {"--report ana.csv practice-Ben.csv", 0, "", "class-report.html",
       "ana: 1 games, 5 cards; Ben: 1 games, 5 cards; "},
      {"--report ana.csv practice-Ben.csv 'practice-Ben (1).csv' ana.csv", 0, "", "class-report.html",
       "ana: 1 games, 5 cards; Ben: 2 games, 10 cards; "},
      {"--report class/Cy class/Dee", 0, "class/Dee/practice.csv", "class-report.html",
       "Cy: 1 games, 10 cards; Dee: none; "},
      {"--report ana.csv missing.csv", 1, "no such file or folder: missing.csv", "class-report.html",
       "ana: 1 games, 5 cards; missing: none; "},
      {"--report missing.csv", 1, "no such file or folder: missing.csv", "", ""},
      {"--report class/Dee", 1, "play a game in that folder first", "", ""},
      {"--report junk.csv", 1, "no line of junk.csv could be read as a card", "", ""},
      {"--report ana.csv junk.csv", 1, "no line of junk.csv", "class-report.html",
       "ana: 1 games, 5 cards; junk: none; "},
      {"--report ana.csv -o nowhere/ana.html", 1, "could not write nowhere/ana.html: the folder nowhere does not exist",
       "", ""},
      {"--report ana.csv practice-Ben.csv -o nowhere/class.html", 1, "the folder nowhere does not exist", "", ""},
      {"--report ana.csv -o class", 1, "class is a folder: give -o a file name in it", "", ""},
      {"--report ana.csv --name", 2, "usage:", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    for (const char* page : {"ana.html", "practice-Ben.html", "class-report.html"}) fs::remove(page);
    const RunResult r = report_run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.said[0] == 0)
      EXPECT_EQ(r.err, "");
    else
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    for (const char* page : {"ana.html", "practice-Ben.html", "class-report.html"})
      EXPECT_EQ(fs::exists(page), std::string(c.page) == page) << page;
    if (c.page[0] == 0) continue;
    EXPECT_NE(r.out.find((dir.path() / c.page).string() + "\n"), std::string::npos) << r.out;
    const std::string page = text_of(c.page);
    if (std::string(c.page) == "class-report.html")
      EXPECT_EQ(class_rows(page), c.rows);
    else
      EXPECT_NE(page.find(c.rows), std::string::npos);
  }
  // A log the report may not read.
  if (geteuid() != 0) {
    put("shut.csv", ana);
    chmod("shut.csv", 0);
    const RunResult r = report_run("--report shut.csv practice-Ben.csv");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot read shut.csv"), std::string::npos) << r.err;
    EXPECT_EQ(class_rows(text_of("class-report.html")), "Ben: 1 games, 5 cards; shut: none; ");
  }
}

// What a teacher copies off the tablets into one folder: each child's files
// (practice-Ana.csv, the browser's practice-Ana (1).csv of a later save) make
// one row, every card once; files that name no child ("practice.csv",
// "practice (3).csv") are a child each, said on standard error; a folder that
// says nothing of a child is no child's name.
TEST(ReportCommand, TheFilesTheTabletsSavedMakeARowAChildEachCardOnce) {
  test::TempDir dir;
  const std::string ana = std::string(kHeader) + game_lines("2027-03-01T10:00:00+01:00", 1);
  put("Downloads/practice-Ana.csv", ana);
  put("Downloads/practice-Ana (1).csv", ana + game_lines("2027-03-03T10:00:00+01:00", 3));
  put("Downloads/practice-Ben.csv", std::string(kHeader) + game_lines("2027-03-01T10:00:00+01:00", 5, 10));
  put("Downloads/practice.csv", std::string(kHeader) + game_lines("2027-03-01T10:00:01+01:00", 7));
  put("Downloads/practice (3).csv", std::string(kHeader) + game_lines("2027-03-01T10:00:02+01:00", 8));
  put("Downloads/notes.csv", "not a log\r\n");
  RunResult r = report_run("--report Downloads -o 4b.html");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(class_rows(text_of("4b.html")),
            "Child 1: 1 games, 5 cards; Child 2: 1 games, 5 cards; Ana: 2 games, 10 cards; Ben: 1 games, 10 cards; ");
  EXPECT_NE(r.err.find("Downloads/practice.csv says no child's name: it is \"Child 1\" on the class page (name it with "
                       "--name)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("practice (3).csv says no child's name: it is \"Child 2\""), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists("4b-Ana.html"));
  EXPECT_NE(text_of("4b-Ana.html").find("made from practice-Ana (1).csv and practice-Ana.csv on this computer"),
            std::string::npos);
  EXPECT_NE(text_of("4b-Ana.html").find("5 lines repeat a card that stood in the logs before and count once"),
            std::string::npos);
  // --name names the files of a path: the two unnamed files given as one child.
  r = report_run(
      "--report Downloads/practice-Ana.csv Downloads/practice.csv 'Downloads/practice (3).csv' --name Ana "
      "--name Cy --name Cy -o 4b.html");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(class_rows(text_of("4b.html")), "Ana: 1 games, 5 cards; Cy: 2 games, 10 cards; ");
}

// The same child at school and at home: two folders of one name are one row,
// the games of both in it; a folder named like a download folder is no
// child's name, and neither is the game's data folder, whose honor rolls
// name the child whose game is the newest on them.
TEST(ReportCommand, HomeAndSchoolFoldersOfOneChildAreOneRowAndTheRollsNameAFolderThatDoesNot) {
  test::TempDir dir;
  put("school/Ana/practice.csv", std::string(kHeader) + game_lines("2027-03-01T10:00:00+01:00", 1));
  put("home/Ana/practice.csv", std::string(kHeader) + game_lines("2027-03-02T18:00:00+01:00", 2));
  put("school/Ben/practice.csv", std::string(kHeader) + game_lines("2027-03-01T10:00:00+01:00", 3));
  RunResult r = report_run("--report school/Ana home/Ana school/Ben");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(class_rows(text_of("class-report.html")), "Ana: 2 games, 10 cards; Ben: 1 games, 5 cards; ");

  // The desktop's data folder: its honor roll of addition 0-9 holds the game (25 points, 5 of 5 right) as ZOË's.
  put("home/.local/share/shirewise/practice.csv", std::string(kHeader) + game_lines("2027-03-02T18:00:00+01:00", 2));
  FameTable fame;
  clear_fame_table(fame);
  fame.points[0] = 25;
  fame.rights[0] = 5;
  fame.problems[0] = 5;
  set_fame_name(fame.names[0], "ZO\x8E");  // CP437 0x8E is Ä
  put("home/.local/share/shirewise/hallfame.a09", fame_table_bytes(fame));
  r = report_run("--report", "-u XDG_DATA_HOME HOME=" + (dir.path() / "home").string());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(text_of("home/.local/share/shirewise/report.html").find("<h1>SHIRE WISE practice report: ZOÄ</h1>"),
            std::string::npos);
}
