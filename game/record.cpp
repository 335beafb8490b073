// The game record of the run.
#include "game/record.h"

GameRecord g;

void reset_game_record() { g = GameRecord{}; }
