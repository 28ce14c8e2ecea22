// Game code that reaches Bullet itself; the build must refuse it.
#include <btBulletDynamicsCommon.h>
