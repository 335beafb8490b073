// SPDX-License-Identifier: GPL-3.0-or-later
// The message box's words: each line the program can give on stderr when it
// cannot start, or starts without its data folder, becomes a sentence that
// stands alone under the box's title, without the program's name before it.
#include <gtest/gtest.h>

#include <string>

#include "host/window/message.h"

namespace {

TEST(MessageBoxWords, EachStartUpLineBecomesASentenceThatStandsAlone) {
  const struct {
    const char* line;
    const char* sentence;
  } cases[] = {
      {"shirewise: cannot open its window: the VGA font /x.ttf is missing or not a font (install the package fonts-pc)",
       "SHIRE WISE cannot open its window: the VGA font /x.ttf is missing or not a font (install the package "
       "fonts-pc)"},
      {"shirewise: cannot open a window: the display :9 cannot be reached (no such display)",
       "SHIRE WISE cannot open a window: the display :9 cannot be reached (no such display)"},
      {"shirewise: this game needs a terminal: run it in a terminal window, not with redirected input or output",
       "This game needs a terminal: run it in a terminal window, not with redirected input or output"},
      {"shirewise: this terminal (dumb) lacks cursor addressing (cup)",
       "This terminal (dumb) lacks cursor addressing (cup)"},
      {"shirewise: the folder /home/a/.local/share/shirewise cannot be written (Permission denied): the records go to "
       "/home/a instead",
       "The folder /home/a/.local/share/shirewise cannot be written (Permission denied): the records go to /home/a "
       "instead"},
      {"shirewise: the folder /x cannot be made (Not a directory): the records go to /home/a instead",
       "The folder /x cannot be made (Not a directory): the records go to /home/a instead"},
      {"A sentence already", "A sentence already"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::box_sentence(c.line), c.sentence) << c.line;
}

}  // namespace
