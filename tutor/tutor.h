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
void d_d(int first, int second);

// The tutorial screen (dispatcher target).
void p_d_e();
// One tutorial run, then the tutorial menu again.
void r_p_d();
int r_e(int left, int top, int bg, int text);
int d_o_e(int left, int top, int bg, int text);
char p_t_d(int left, int top);
void d_s(int left, int top);

// The instruction pages (dispatcher target).
void inst();
int t_con(int left, int top, int bg, int text);
