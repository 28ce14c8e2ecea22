// Game code that reaches SQLite itself; the build must refuse it.
#include <sqlite3.h>
