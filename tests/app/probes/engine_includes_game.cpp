// An engine file that reaches the game; the build must refuse it.
#include "game/GameManager.h"
