// The program's menu tables, shared by the screens that show them and by the
// escape prompt. Entry i of a table starts at byte i * (entry size); the
// entries of a table are padded to one width, so a highlight covers them alike.
#pragma once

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
