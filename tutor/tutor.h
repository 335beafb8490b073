// Tutorial and instructions: worked demonstrations of the four operations,
// the tutorial screen and its runs, the instruction pages.
#pragma once

// One step pause of the demonstrations.
void st();
// Works first + second on the card.
void a_d(int first, int second);
// Works the difference of the two numbers, larger minus smaller.
void s_d(int first, int second);
// Works first x second in the long-multiplication layout.
void m_d(int first, int second);
// Builds a division from the two factors and works it in the long-division layout.
// A card never divides by 0: when the random pick makes 0 the divisor, the other
// factor divides instead (0 / 7 = 0), or 1 when both are 0; one random value either way.
void d_d(int first, int second);

// The tutorial screen (dispatcher target).
void p_d_e();
// Tutorial runs, each followed by the tutorial menu; leaves only for the main menu.
void r_p_d();
// The run-or-return menu: 1 for " Return to Main Menu ", 2 for "     Run Tutorial    ".
int r_e(int left, int top, int bg, int text);
// The tutorial-or-return menu: 0 for "       Tutorial      ", 1 for " Return to Main Menu ".
int d_o_e(int left, int top, int bg, int text);
// The four-operation menu; sets and returns g.type.
char p_t_d(int left, int top);
// The speed menu; sets g.study_pause.
void d_s(int left, int top);
// The two-entry menu box shared by r_e, d_o_e and t_con: (left, top)-(left + 22,
// top + 3) in its colours with the two entries of table; returns the index chosen.
int tutor_two_entry_menu(int left, int top, int bg, int text, const char (&table)[2][24]);

// The instruction pages (dispatcher target).
void inst();
// The continue-or-return menu of the pages: 0 to continue, 1 to return to the main menu.
int t_con(int left, int top, int bg, int text);
