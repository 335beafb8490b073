// Instruction pages (placeholder).
#include "console/nav.h"
#include "tutor/tutor.h"

void inst() { go(Screen::s_w); }
int t_con(int, int, int, int) { return 1; }
