# The libraries of the browser build, compiled by tools/web-deps.sh from Debian's pinned source
# packages, under the target names the desktop build gets from Debian's packages, so engine/,
# src/ and app/ build the same way in both.
set(P ${DIDOZI_WEB_PREFIX})
if(NOT EXISTS ${P}/.stamp)
  message(FATAL_ERROR "${P} is not there: run tools/web-deps.sh first")
endif()
function(didozi_web_library name)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDE;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${L_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}")
endfunction()
# SDL's audio calls two helpers of emscripten's own library that only its SDL port would ask for
# (named in a file: a '$' would not survive the build tool).
didozi_web_library(SDL2::SDL2 LIBS ${P}/lib/libSDL2.a
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web-sdl-helpers.json INCLUDE ${P}/include/SDL2)
didozi_web_library(PkgConfig::SDL2_MIXER LIBS ${P}/lib/libSDL2_mixer.a SDL2::SDL2 INCLUDE ${P}/include/SDL2)
didozi_web_library(PkgConfig::BULLET LIBS ${P}/lib/libbullet.a INCLUDE ${P}/include/bullet)
didozi_web_library(SQLite::SQLite3 LIBS ${P}/lib/libsqlite3.a INCLUDE ${P}/include/sqlite)
didozi_web_library(glm::glm INCLUDE ${P}/include)
didozi_web_library(nlohmann_json::nlohmann_json INCLUDE ${P}/include)
# WebGL 2 is GL ES 3.0: the renderer includes its headers directly, as on Android.
didozi_web_library(PkgConfig::EPOXY DEFINES DIDOZI_GLES_HEADERS)
didozi_web_library(PkgConfig::HTTPLIB INCLUDE ${P}/include/httplib)
find_package(Threads REQUIRED)
# stb and tweeny are found in the system's include folder on the desktop.
include_directories(SYSTEM ${P}/include)
# The compiler's libc++ keeps the coroutine library under std::experimental (a header of ours
# gives it the standard names); exceptions as WebAssembly's own (the readers throw JsonError).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/platform/web/include)
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
