// Main menu and end-of-game menu (placeholder).
#include "console/nav.h"
#include "screens/screens.h"

void s_w() { go(Screen::p_a_p); }
int inst_p(int, int, int, int) { return 1; }
int g_d_s(int, int, int, int) { return 0; }
void p_ag() { w_m(37, 15, 4, 7); }
void w_m(int, int, int, int) { exit_program(0); }
