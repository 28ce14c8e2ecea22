# The libraries of the Android build, compiled from the pinned sources that
# android/fetch-sources.sh unpacks into android/third_party/, under the target names the desktop
# build gets from Debian's packages (CMake configs and pkg-config), so engine/, src/ and app/
# build the same way on both.
set(TP ${CMAKE_CURRENT_LIST_DIR}/third_party)
if(NOT EXISTS ${TP}/SDL2/CMakeLists.txt OR NOT EXISTS ${TP}/sqlite3/sqlite3.c)
  message(FATAL_ERROR "android/third_party is not there: run android/fetch-sources.sh first")
endif()

# SDL2: a shared library of its own, as SDL's Java activity loads it before the game. Built here,
# it is the only SDL of the build: nothing may fall back to an SDL of the machine's (the NDK has
# none, and a second copy would never be started by SDL's Java side).
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
if(CMAKE_CROSSCOMPILING AND NOT ANDROID)
  # The arm64 Linux build runs headless under qemu: no window system to build SDL for.
  foreach(off SDL_X11 SDL_WAYLAND SDL_KMSDRM)
    set(${off} OFF CACHE BOOL "" FORCE)
  endforeach()
endif()
add_subdirectory(${TP}/SDL2 ${CMAKE_BINARY_DIR}/third_party/SDL2 EXCLUDE_FROM_ALL)
# Executables of a desktop trial find that SDL beside them through a relative run path, so the
# build holds no absolute path of this machine.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# SDL2_mixer, static, with the formats that need no further library (the game's sounds are WAV).
# A static SDL2_mixer links SDL2::SDL2-static, which is the shared SDL above under that name; its
# fallbacks to a find_package(SDL2) are switched off, so a missing target stops the configure
# rather than taking the machine's SDL.
set(BUILD_SHARED_LIBS OFF)
add_library(SDL2::SDL2-static INTERFACE IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2-static PROPERTIES INTERFACE_LINK_LIBRARIES SDL2)
set(CMAKE_DISABLE_FIND_PACKAGE_SDL2 ON)
set(CMAKE_DISABLE_FIND_PACKAGE_PrivateSDL2 ON)
foreach(off SDL2MIXER_INSTALL SDL2MIXER_SAMPLES SDL2MIXER_VENDORED SDL2MIXER_DEPS_SHARED SDL2MIXER_CMD
            SDL2MIXER_FLAC SDL2MIXER_MOD SDL2MIXER_MIDI SDL2MIXER_OPUS SDL2MIXER_MP3)
  set(${off} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2MIXER_VORBIS "STB" CACHE STRING "" FORCE)
set(SDL2MIXER_WAVE ON CACHE BOOL "" FORCE)
add_subdirectory(${TP}/SDL2_mixer ${CMAKE_BINARY_DIR}/third_party/SDL2_mixer EXCLUDE_FROM_ALL)

# Bullet: only the three libraries the engine uses, in single precision as Debian builds them.
file(GLOB_RECURSE bullet_srcs ${TP}/bullet/src/LinearMath/*.cpp ${TP}/bullet/src/BulletCollision/*.cpp
     ${TP}/bullet/src/BulletDynamics/*.cpp)
add_library(didozi_bullet STATIC ${bullet_srcs})
target_include_directories(didozi_bullet SYSTEM PUBLIC ${TP}/bullet/src)
target_compile_options(didozi_bullet PRIVATE -w)

# SQLite from its one-file form.
add_library(didozi_sqlite STATIC ${TP}/sqlite3/sqlite3.c)
target_include_directories(didozi_sqlite SYSTEM PUBLIC ${TP}/sqlite3)
target_compile_definitions(didozi_sqlite PRIVATE SQLITE_DQS=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=1)
target_compile_options(didozi_sqlite PRIVATE -w)

# The header-only libraries from their -dev packages.
set(headers ${TP}/headers/usr/include)
function(didozi_header_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${headers})
endfunction()
didozi_header_target(glm::glm)
didozi_header_target(nlohmann_json::nlohmann_json)
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::HTTPLIB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${TP}/httplib)

# The desktop names of what was built above.
function(didozi_alias name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2)
endif()
didozi_alias(PkgConfig::SDL2_MIXER SDL2_mixer)
didozi_alias(PkgConfig::BULLET didozi_bullet)
didozi_alias(SQLite::SQLite3 didozi_sqlite)
find_package(Threads REQUIRED)
if(ANDROID)
  # The renderer includes GL ES 3 directly on Android (engine/render/detail/Gl.h).
  didozi_alias(PkgConfig::EPOXY GLESv3 EGL)
else()
  # A desktop trial of this build (DIDOZI_THIRD_PARTY_SOURCES=ON) keeps the desktop's GL loader.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
endif()
