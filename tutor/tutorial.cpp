// Tutorial screen and runs (placeholder).
#include "console/nav.h"
#include "tutor/tutor.h"

void p_d_e() { go(Screen::s_w); }
void r_p_d() {}
int r_e(int, int, int, int) { return 1; }
int d_o_e(int, int, int, int) { return 1; }
char p_t_d(int, int) { return '+'; }
void d_s(int, int) {}
