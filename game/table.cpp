// Tablecloths and dealing (placeholder).
#include "game/game.h"
#include "game/record.h"

void c_t() {}
void s_c_a_v() {}
void r_m() {}
