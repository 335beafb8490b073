// The menu runner and the fixed-width menu tables.
#pragma once

// Entry i of the menu being run points at line[i].
extern const char* menu_entries[15];

// Runs the vertical menu whose entries the caller has drawn at column x from
// row y of the current window: Up/Down move a highlight with wrap-around, an
// ordinary key returns the highlighted index, Esc goes to the end-of-game screen.
int run_menu(int x, int y, int hi_entry, int bg, int text);

// Menu tables: entry i of a table starts at byte i * (entry size).
extern const char operation_menu_entries[4][12];
extern const char range_menu_entries[3][8];
extern const char bonus_color_menu_entries[7][8];
extern const char problem_count_menu_entries[4][12];
extern const char lock_menu_entries[2][12];
extern const char escape_prompt_entries[2][11];
extern const char instructions_question_entries[3][13];
extern const char main_menu_entries_speaker_off[5][14];
extern const char main_menu_entries_speaker_on[5][14];
extern const char end_of_game_menu_entries[4][14];
extern const char instruction_page_menu_entries[2][24];
extern const char last_instruction_page_menu_entries[2][24];
extern const char tutorial_menu_entries[2][24];
extern const char tutorial_speed_menu_entries[3][13];
extern const char reset_addition_menu_entries[5][15];
extern const char reset_subtraction_menu_entries[5][15];
extern const char reset_multiplication_menu_entries[5][15];
extern const char reset_division_menu_entries[5][15];
extern const char reset_confirm_menu_entries[2][12];
extern const char addition_fame_files[3][15];
extern const char subtraction_fame_files[3][15];
extern const char multiplication_fame_files[3][15];
extern const char division_fame_files[3][15];

// Points line[0..n-1] at the n entries of a table.
template <int N, int W>
void set_menu_entries(const char (&table)[N][W]) {
  for (int i = 0; i < N; ++i) menu_entries[i] = table[i];
}
