// The game's five pieces, each written out in the score notation: the main theme, the boss's
// entrance, its dark phase, the rescue battle and the game-over jingle.
#pragma once

#include "Score.h"

Score ComposeUniteInTheSky();
Score ComposeEncounter();
Score ComposeBattleDark();
Score ComposeAriadneBattle();
Score ComposeGameOver();
