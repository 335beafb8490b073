// Honor roll (placeholder).
#include "records/records.h"

char newname[22];

void d_h(int) {}
void tab(int, int, int, int, int) {}
