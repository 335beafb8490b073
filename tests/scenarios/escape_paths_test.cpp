// SPDX-License-Identifier: GPL-3.0-or-later
// Ways out through Esc, met by the monkey: whatever screen Esc leaves, the
// next game is a game, with the answer entry asking for every card.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/headless/headless.h"
#include "platform/keywords.h"
#include "screens/screens.h"
#include "screens/trace.h"
#include "state/cheers.h"
#include "state/record.h"
#include "tests/scenarios/program_player.h"
#include "tests/support/fixture.h"

using scenario::AnswerHost;

namespace {

class EscapePathsTest : public test::ProgramTest {};

TEST_F(EscapePathsTest, EscOnTheTutorialPadlockLeavesNoDemonstrationForTheNextGame) {
  new_run();
  AnswerHost answers(g, host);
  // The set-up panel's operation menu writes its cheer under itself, as a game's does.
  bool cheer_in_game = false;
  answers.on_wait = [&](bool) {
    if (running_screen() != Screen::game) return;
    for (const char* cheer : cheers)
      if (host::row_text(11, 12, 21) == cheer) cheer_in_game = true;
  };
  host.keys({kw::enter, kw::enter});                        // notice, title
  host.keys({kw::down, kw::enter});                         // "No, Let's Go"
  host.keys({kw::down, kw::enter});                         // "  Tutorial   "
  host.key(kw::enter);                                      // "     Run Tutorial    "
  host.keys({kw::enter, kw::enter, kw::enter, kw::enter});  // operation, range, number, speed
  host.keys({kw::down, kw::enter});                         // "Lock Value": the padlock
  host.key(kw::esc);                                        // leaves for the end-of-game screen
  host.key(kw::enter);                                      // " More, more! "
  for (int i = 0; i < 7; ++i) host.key(kw::enter);          // the set-up panel
  scenario::script_after_game(host, "PAD");
  scenario::script_quit(host);
  int code = -1;
  const test::RunResult r = test::run([&] { code = run_program(g); });
  EXPECT_EQ(r.end, test::RunResult::End::returned) << host::screen_utf8();
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(cheer_in_game) << "the game after the padlock's Esc ran its set-up as the tutorial's";
  EXPECT_EQ(answers.cards.size(), 5U) << "cards answered in the game";
}

}  // namespace
