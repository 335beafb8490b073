// The game record of the run.
#include "state/record.h"

GameRecord g;

void reset_game_record() { g = GameRecord{}; }
