// Title sequence (placeholder).
#include "screens/screens.h"

char shire[40];

void rrs() {}
void tb_s(int, int) {}
void b_o_n() {}
