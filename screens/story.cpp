// Story screen (placeholder).
#include "console/nav.h"
#include "screens/screens.h"

void g_h() { go(Screen::s_w); }
