// Settings file (placeholder).
#include "records/records.h"

void cf(char) {}
