// Answer entry (placeholder).
#include "game/game.h"
#include "game/record.h"

std::int16_t a(std::int16_t, std::int16_t) { return 0; }
std::int16_t s(std::int16_t, std::int16_t) { return 0; }
char getesce() { return 0; }
void s_d_con() {}
