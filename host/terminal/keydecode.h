// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the bytes a terminal sends for key presses into BIOS key words.
//
// Escape sequences of the common terminals (xterm, VTE, tmux, screen, the
// Linux console, rxvt, PuTTY) are known in both their CSI and SS3 forms, and
// the terminal description may add its own. A lone Esc is told from the start
// of a sequence by waiting kEscWaitUs for the rest. UTF-8 characters become
// their code page 437 byte.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence before it counts as the Esc key.
  static constexpr std::int64_t kEscWaitUs = 25000;

  // Adds a sequence starting with Esc that stands for `word` (from the terminal
  // description); it wins over the built-in reading of the same bytes.
  void add_sequence(std::string_view bytes, std::uint16_t word);

  // Takes bytes that arrived at now_us and decodes every key they complete.
  void feed(std::string_view bytes, std::int64_t now_us);
  // Settles bytes still waiting for the rest of a sequence once their wait has
  // run out at now_us (a lone Esc becomes the Esc key).
  void expire(std::int64_t now_us);
  // When the bytes held back must be settled; INT64_MAX when none are.
  std::int64_t deadline_us() const;

  // Takes the next decoded key word; false when there is none.
  bool pop(std::uint16_t& word);

 private:
  enum class Result { complete, incomplete };
  void decode(bool settle);
  Result decode_escape(bool settle);
  Result decode_utf8(bool settle);
  bool match_extra(std::size_t& length, std::uint16_t& word, bool& prefix) const;
  void emit(std::uint16_t word) { out_.push_back(word); }
  void drop(std::size_t n) { buf_.erase(0, n); }

  struct Extra {
    std::string bytes;
    std::uint16_t word;
  };
  std::vector<Extra> extra_;
  std::string buf_;
  std::int64_t held_since_us_ = 0;
  bool holding_ = false;
  std::deque<std::uint16_t> out_;
};

}  // namespace host
