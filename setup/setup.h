// The set-up panel before every game, its option menus and the lock selector.
#pragma once

// The whole set-up panel; returns after one more key at the end.
void m_t();
// Background of the set-up panel, or of the score review while g.review_flag is 1.
void b_sc();
// Operation menu; returns g.type.
char p_t_p(int left, int top);
// Range menu; returns g.size.
int p_s(int left, int top);
// Problems menu; returns g.max_problems (and sets g.problems).
int p_h(int left, int top);
// Bonus colour menu; returns g.bonus_color.
int p_b(int left, int top);
// Tablecloth menu; returns the chosen index.
char p_f(int left, int top);
// The tablecloth names, 12 bytes an entry.
extern const char fabric_names[6][12];

// The lock question "Set  Lock?" with its two-entry menu.
void w_l(int left, int top, int bg, int text);
// The padlock: chooses g.lock_value with the arrows and sets g.lock_flag.
void s_l(int left, int top);
