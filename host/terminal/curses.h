// SPDX-License-Identifier: GPL-3.0-or-later
// ncursesw for the terminal host's files, without the function-like macros
// (timeout, clear, erase ...) that would clash with names of their own.
#pragma once

#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS
#endif
#include <curses.h>
