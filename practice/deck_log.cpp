// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log as the game reads it before a game. Apart from the deck,
// which is pure, so that the page's report program (which has no files)
// compiles the deck's figures without the file calls.
#include "practice/deck.h"
#include "practice/log_file.h"

namespace practice {

PracticeLog read_log_for_deck(const std::string& path) {
  PracticeLog log;
  read_log_file(path, &log, kDeckLogBytes);  // whatever could be read, if anything
  return log;
}

}  // namespace practice
