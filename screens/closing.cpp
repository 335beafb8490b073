// Closing screen (placeholder).
#include "screens/screens.h"

void sh() {}
void share_screen() {}
