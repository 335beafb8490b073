// Lock question and padlock (placeholder).
#include "setup/setup.h"

void w_l(int, int, int, int) {}
void s_l(int, int) {}
