// Set-up panel and option menus (placeholder).
#include "game/record.h"
#include "setup/setup.h"

const char fabric_names[6][12] = {"Smooth Felt", "   Draped  ", "  Corduroy ", " Charleston", " Light Knit", "Wild Weaver"};

void m_t() {
  g.type = '+';
  g.size = 10;
  g.max_problems = 5;
  g.problems = 5;
  g.bonus_color = 1;
  g.fabric = 0;
  g.lock_flag = 0;
}
void b_sc() {}
char p_t_p(int, int) { return g.type; }
int p_s(int, int) { return g.size; }
int p_h(int, int) { return g.max_problems; }
int p_b(int, int) { return g.bonus_color; }
char p_f(int, int) { return 0; }
