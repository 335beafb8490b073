// Judging, bonus and scoreboard (placeholder).
#include "game/game.h"
#include "game/record.h"

const char cheers[10][13] = {"WAY TO GO!", "AW RIGHT !", "   OK !!  ", "EXCELLENT!", "YAAAAAY !!",
                             "  YEP !!  ", "PERFECT-O!", "  COOL !  ", "AWESOME ! ", "  GREAT ! "};

std::int16_t ch_b(std::int16_t, std::int16_t) { return g.score; }
void sb_ud() {}
void f_sb() {}
