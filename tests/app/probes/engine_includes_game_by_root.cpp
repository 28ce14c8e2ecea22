// An engine file that reaches the game from the source root; the build must refuse it.
#include "src/game/GameManager.h"
