// SPDX-License-Identifier: GPL-3.0-or-later
// The program's menu tables, shared by the screens that show them and by the
// escape prompt. Entry i of a table starts at byte i * (entry size); the
// entries of a table are padded to one width, so a highlight covers them alike.
#pragma once

inline constexpr char operation_menu_entries[4][12] = {"Add       +", "Subtract  -", "Multiply  x", "Divide    \xF6"};
inline constexpr char range_menu_entries[3][8] = {"0 -  9", "0 - 19", "10--99"};
inline constexpr char bonus_color_menu_entries[7][8] = {"Blue   ", "Green  ", "Cyan   ", "Red    ",
                                                        "Magenta", "Brown  ", "Gray   "};
inline constexpr char problem_count_menu_entries[4][12] = {" 5 Problems", "10 Problems", "15 Problems", "20 Problems"};
// The lock question's entries; the third only where the practice log offers the Weak Ones game.
inline constexpr char lock_menu_entries[3][12] = {"No, Thanks", "Lock Value", "Weak Ones "};
inline constexpr char escape_prompt_entries[2][11] = {" Continue ", "   Quit   "};
inline constexpr char instructions_question_entries[3][13] = {"Yes, Please!", "No, Let's Go", "  Quit Now  "};
inline constexpr char main_menu_entries_speaker_off[5][14] = {" Start  Game ", "  Tutorial   ", "Review Scores",
                                                              "Speaker's OFF", "Why Write It?"};
inline constexpr char main_menu_entries_speaker_on[5][14] = {" Start  Game ", "  Tutorial   ", "Review Scores",
                                                             "Speaker is ON", "Why Write It?"};
inline constexpr char end_of_game_menu_entries[4][14] = {" More, more! ", "  Main Menu! ", "  Tutorial!  ",
                                                         " Whew! Quit! "};
inline constexpr char instruction_page_menu_entries[2][24] = {"Continue Instructions", " Return to Main Menu "};
inline constexpr char last_instruction_page_menu_entries[2][24] = {"       Tutorial      ", " Return to Main Menu "};
inline constexpr char tutorial_menu_entries[2][24] = {"     Run Tutorial    ", " Return to Main Menu "};
inline constexpr char tutorial_speed_menu_entries[3][13] = {"Faster Speed", "Medium Speed", "Slower Speed"};
// The four reset tables share one layout: nothing at index 0, the three ranges at 1 to 3,
// everything at 4.
inline constexpr char reset_addition_menu_entries[5][15] = {"   NONE   ", "ADD 0 -  9", "ADD 0 - 19", "ADD 0 - 99",
                                                            "All  Above"};
inline constexpr char reset_subtraction_menu_entries[5][15] = {"   NONE   ", "SUB 0 -  9", "SUB 0 - 19", "SUB 0 - 99",
                                                               "All  Above"};
inline constexpr char reset_multiplication_menu_entries[5][15] = {"   NONE   ", "MUL 0 -  9", "MUL 0 - 19",
                                                                  "MUL 0 - 99", "All  Above"};
inline constexpr char reset_division_menu_entries[5][15] = {"   NONE   ", "DIV 0 -  9", "DIV 0 - 19", "DIV 0 - 99",
                                                            "All  Above"};
// The set-up panel stores the index itself in g.settings.tablecloth, so a name that moves here
// gets a different stored number.
inline constexpr char tablecloth_names[6][12] = {"Smooth Felt", "   Draped  ", "  Corduroy ",
                                                 " Charleston", " Light Knit", "Wild Weaver"};
inline constexpr char reset_confirm_menu_entries[2][12] = {"  No    ", "  Yes   "};
