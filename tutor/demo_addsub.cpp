// Addition and subtraction demonstrations (placeholder).
#include "tutor/tutor.h"

void st() {}
void a_d(int, int) {}
void s_d(int, int) {}
