// Block-letter font (placeholder).
#include "console/font.h"

void font(char, int, int, int, int, int, int) {}
