// The menu runner and the fixed-width menu tables.
#pragma once

// Entry i of the menu being run points at line[i].
extern const char* line[15];

// Runs the vertical menu whose entries the caller has drawn at column x from
// row y of the current window: Up/Down move a highlight with wrap-around, an
// ordinary key returns the highlighted index, Esc goes to the end-of-game screen.
int r_men(int x, int y, int hi_entry, int bg, int text);

// Menu tables: entry i of a table starts at byte i * (entry size).
extern const char menuT[4][12];
extern const char menuS[3][8];
extern const char menuB[7][8];
extern const char menuP[4][12];
extern const char menuL[2][12];
extern const char menuQ[2][11];
extern const char menuI[3][13];
extern const char menuFon[5][14];
extern const char menuFoff[5][14];
extern const char menuM[4][14];
extern const char menuC[2][24];
extern const char menuD[2][24];
extern const char menuE[2][24];
extern const char menuDS[3][13];
extern const char menuD0[5][15];
extern const char menuD1[5][15];
extern const char menuD2[5][15];
extern const char menuD3[5][15];
extern const char chicken_out[2][12];
extern const char add_blam[3][15];
extern const char sub_blam[3][15];
extern const char mul_blam[3][15];
extern const char div_blam[3][15];

// Points line[0..n-1] at the n entries of a table.
template <int N, int W>
void point_line(const char (&table)[N][W]) {
  for (int i = 0; i < N; ++i) line[i] = table[i];
}
