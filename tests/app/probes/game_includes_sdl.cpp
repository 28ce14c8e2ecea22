// Game code that reaches SDL itself; the build must refuse it.
#include <SDL.h>
