// Multiplication and division demonstrations (placeholder).
#include "tutor/tutor.h"

void m_d(int, int) {}
void d_d(int, int) {}
