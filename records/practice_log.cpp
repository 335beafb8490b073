// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log.
//
// - The log is only ever appended to: one write per line, on a descriptor
//   opened with O_APPEND, under an exclusive flock so that two games in one
//   directory keep their lines whole and the header is written once.
// - A file that does not end in a line end (a line cut short) gets one before
//   the new line, so the damaged line stays apart and the new one is whole.
// - A log that cannot be written is skipped without a word: a link, not a
//   regular file (a directory, a pipe), no write permission bits (so making
//   the file read-only stops the log even for root), or any failing call.
// - A line the disk cannot take whole (a full disk, a quota) is taken back:
//   the file is cut to its length before the line, under the same lock, so
//   the log only ever holds whole lines. That is told on standard error once
//   the screen is given back.
// - Only cards of a real game are logged: the game loop has started a game
//   and the answer entry ran for the card (the tutorial's examples and the
//   instruction pages' try-outs never reach the entry).
#include "records/practice_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/conio.h"
#include "platform/record_file.h"
#include "records/records_not_kept.h"
#include "services/prompt_clock.h"
#include "state/record.h"

namespace {

std::string game_started;  // empty while no game has been started
CardFigures figures;

// A field quoted the RFC 4180 way when it needs it.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// The range column's text for a game record size.
const char* range_text(int size) {
  if (size == 10) return "0-9";
  if (size == 20) return "0-19";
  return "10-99";
}

// Appends `bytes` to the locked log of length `length`; when they do not all
// go in, cuts the log back to `length` and tells why. False then.
bool append_whole(int fd, off_t length, const std::string& bytes, const char* path) {
  if (recfile::write_all(fd, bytes.data(), bytes.size())) return true;
  const int error = errno;
  while (::ftruncate(fd, length) != 0 && errno == EINTR) {
  }
  note_record_not_kept(std::string("shirewise: cards of the practice log could not be written to ") + path + ": " +
                       std::strerror(error));
  return false;
}

}  // namespace

std::string local_iso8601(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return {};
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  const long offset_min = local.tm_gmtoff / 60;
  const long magnitude = offset_min < 0 ? -offset_min : offset_min;
  char zone[48];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset_min < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return std::string(text) + zone;
}

std::string format_practice_line(const PracticeLine& l) {
  const long long tenths = (l.typing_us + 50000) / 100000;
  const practice::Mistake mistake = practice::classify_mistake(l.operation, l.upper, l.lower, l.typed);
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, ",%d,%c,%s,%s,%d,%d,%d,%d,%d,%d,%lld.%lld,%d,", l.card, sign_of(l.operation),
                range_text(l.size), l.locked ? std::to_string(l.lock_value).c_str() : "", l.upper, l.lower, l.answer,
                l.typed, l.typed == l.answer ? 1 : 0, l.bonus ? 1 : 0, tenths / 10, tenths % 10, l.backspaces);
  std::string text = csv_field(l.started) + numbers + csv_field(l.carries) + "," +
                     csv_field(std::string(practice::mistake_name(mistake)));
  if (l.chosen != Chosen::ordinary) text += "," + std::string(practice::chosen_name(l.chosen));
  return text;
}

bool append_practice_line(const char* path, const std::string& line, bool chosen_column) {
  // Opened as a record file: no link followed, no wait on a pipe.
  // Read access only serves to see whether the last line is whole.
  constexpr int kFlags = O_APPEND | O_CREAT;
  int fd = recfile::open_record(path, O_RDWR | kFlags, 0644);
  if (fd < 0 && errno == EACCES) fd = recfile::open_record(path, O_WRONLY | kFlags, 0644);
  if (fd < 0) return false;
  bool written = false;
  struct stat st {};
  if (recfile::may_write(fd)) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string bytes;
    if (::fstat(fd, &st) == 0) {
      if (st.st_size == 0) {
        for (std::size_t i = 0; i < practice::kColumns.size(); ++i) {
          if (i > 0) bytes += ',';
          bytes += practice::kColumns[i];
        }
        if (chosen_column) bytes += "," + std::string(practice::kChosenColumn);
        bytes += "\r\n";
      } else {
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') bytes += "\r\n";
      }
      bytes += line;
      bytes += "\r\n";
      written = append_whole(fd, st.st_size, bytes, path);
    }
  }
  ::close(fd);
  return written;
}

void practice_game_started() {
  game_started = local_iso8601(con::time_now());
  figures = CardFigures{};
}

// Starts the figures of a game's card. Only the game's answer entry calls this and
// the judging below: the tutorial works its cards itself, so they never reach the log.
void practice_entry_started() {
  if (game_started.empty()) return;
  figures = CardFigures{};
  figures.typing = true;
  figures.ready_us = con::now_us();
  figures.last_digit_us = figures.ready_us;
  figures.prompt_us_at_ready = escape_prompt_total_us();
  figures.prompt_us_at_last_digit = figures.prompt_us_at_ready;
}

void practice_key_typed(char key, bool helper_cell) {
  if (!figures.typing) return;
  if (key == 8) {
    ++figures.backspaces;
    return;
  }
  figures.last_digit_us = con::now_us();
  figures.prompt_us_at_last_digit = escape_prompt_total_us();
  if (helper_cell) figures.carries += key;
}

void practice_card_judged(GameRecord& g) {
  if (!figures.typing) return;
  figures.typing = false;
  if (game_started.empty()) return;
  PracticeLine l;
  l.started = game_started;
  l.card = g.settings.problem_count - g.score.problems_left + 1;
  l.operation = g.settings.operation;
  l.size = g.settings.range;
  l.locked = g.settings.lock_on == 1;
  l.lock_value = g.settings.lock_value;
  l.upper = g.card.first_tens * 10 + g.card.first_ones;
  l.lower = g.card.second_tens * 10 + g.card.second_ones;
  l.answer = g.card.answer;
  l.typed = g.card.typed_answer;
  l.bonus = g.card.color == g.settings.bonus_color;
  // The time in the "SURE ?" prompt is not time spent on the card.
  l.typing_us =
      figures.last_digit_us - figures.ready_us - (figures.prompt_us_at_last_digit - figures.prompt_us_at_ready);
  l.backspaces = figures.backspaces;
  l.carries = figures.carries;
  l.chosen = g.card.chosen;
  append_practice_line(practice::kLogName, format_practice_line(l), l.chosen != Chosen::ordinary);
}

const CardFigures& practice_card_figures() { return figures; }

void reset_practice_log_state() {
  game_started.clear();
  figures = CardFigures{};
}
