// Score review and reset (placeholder).
#include "console/nav.h"
#include "records/records.h"

void r_sc() { go(Screen::s_w); }
int del_m(char) { return 0; }
