// The program's menu tables.
#include "state/menu_tables.h"

// Holds the wording of the menus as constant text, one two-dimensional array per menu and one
// fixed-size row per entry. A row carries a label only: the code that receives the chosen index
// decides what it means, so swapping two rows swaps what the player's choice does. Each literal
// must leave room for its closing zero byte, or the array does not compile. The \xF6 in the last
// row here is the division sign of code page 437.
const char operation_menu_entries[4][12] = {"Add       +", "Subtract  -", "Multiply  x", "Divide    \xF6"};
const char range_menu_entries[3][8] = {"0 -  9", "0 - 19", "10--99"};
const char bonus_color_menu_entries[7][8] = {"Blue   ", "Green  ", "Cyan   ", "Red    ",
                                             "Magenta", "Brown  ", "Gray   "};
const char problem_count_menu_entries[4][12] = {" 5 Problems", "10 Problems", "15 Problems", "20 Problems"};
const char lock_menu_entries[2][12] = {"No, Thanks", "Lock Value"};
const char escape_prompt_entries[2][11] = {" Continue ", "   Quit   "};
const char instructions_question_entries[3][13] = {"Yes, Please!", "No, Let's Go", "  Quit Now  "};
const char main_menu_entries_speaker_off[5][14] = {" Start  Game ", "  Tutorial   ", "Review Scores", "Speaker's OFF",
                                                   "Why Write It?"};
// Differs from the speaker-off table only in row 3, so an index means the same entry whichever of
// the two is on screen.
const char main_menu_entries_speaker_on[5][14] = {" Start  Game ", "  Tutorial   ", "Review Scores", "Speaker is ON",
                                                  "Why Write It?"};
const char end_of_game_menu_entries[4][14] = {" More, more! ", "  Main Menu! ", "  Tutorial!  ", " Whew! Quit! "};
const char instruction_page_menu_entries[2][24] = {"Continue Instructions", " Return to Main Menu "};
const char last_instruction_page_menu_entries[2][24] = {"       Tutorial      ", " Return to Main Menu "};
const char tutorial_menu_entries[2][24] = {"     Run Tutorial    ", " Return to Main Menu "};
const char tutorial_speed_menu_entries[3][13] = {"Faster Speed", "Medium Speed", "Slower Speed"};
// The text is 10 characters but a row takes 15 bytes, the rest being zeros, so row 2 starts at
// byte 30, not 20.
const char reset_addition_menu_entries[5][15] = {"   NONE   ", "ADD 0 -  9", "ADD 0 - 19", "ADD 0 - 99", "All  Above"};
const char reset_subtraction_menu_entries[5][15] = {"   NONE   ", "SUB 0 -  9", "SUB 0 - 19", "SUB 0 - 99",
                                                    "All  Above"};
const char reset_multiplication_menu_entries[5][15] = {"   NONE   ", "MUL 0 -  9", "MUL 0 - 19", "MUL 0 - 99",
                                                       "All  Above"};
const char reset_division_menu_entries[5][15] = {"   NONE   ", "DIV 0 -  9", "DIV 0 - 19", "DIV 0 - 99", "All  Above"};
const char reset_confirm_menu_entries[2][12] = {"  No    ", "  Yes   "};
