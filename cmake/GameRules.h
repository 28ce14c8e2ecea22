// Force-included into every file of the game (src/): the game reaches the platform through the
// engine only. These names are the platform libraries' own; a header that declares one of them
// cannot be included here.
#pragma GCC poison SDL_Init SDL_CreateWindow glClear glDrawArrays sqlite3_open sqlite3_prepare_v2 btRigidBody btDiscreteDynamicsWorld
