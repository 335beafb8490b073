// Hall-of-fame files and ranking (placeholder).
#include "records/records.h"

std::int16_t points[11];
std::int16_t rights[11];
std::int16_t maxies[11];
char name[11][21];
std::int16_t here;
std::FILE* fptr;

void g_s_c() {}
void s_a_f() {}
int h_r(std::int16_t) { return 0; }
void reset_records_state() {}
