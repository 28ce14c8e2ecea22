// Game code that reaches GL itself; the build must refuse it.
#include <epoxy/gl.h>
