# The engine's headers are reached as "engine/..." from one include root that holds nothing
# else, so that no engine file can reach the game's headers (src/) by any include path.
set(DIDOZI_ENGINE_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${DIDOZI_ENGINE_INCLUDE})
if(NOT EXISTS ${DIDOZI_ENGINE_INCLUDE}/engine)
  file(CREATE_LINK ${DIDOZI_ROOT}/engine ${DIDOZI_ENGINE_INCLUDE}/engine SYMBOLIC)
endif()

# One static library per source folder, so that an area builds and tests on its own.
# A folder without sources yet becomes an interface library with the same name.
#   DEPS     our own modules this one's headers stand on (PUBLIC)
#   PRIVATE  third-party libraries used only inside the module's .cpp files
#   EXCLUDE  subfolders that are modules of their own
#   INCLUDE  the include root the module's users see (default: the engine's)
function(didozi_module target dirs)
  cmake_parse_arguments(M "" "INCLUDE" "DEPS;PRIVATE;EXCLUDE" ${ARGN})
  if(NOT M_INCLUDE)
    set(M_INCLUDE ${DIDOZI_ENGINE_INCLUDE})
  endif()
  set(srcs)
  foreach(dir ${dirs})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*/*.cpp)
    foreach(sub ${M_EXCLUDE})
      list(FILTER found EXCLUDE REGEX "/${dir}/${sub}/")
    endforeach()
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${M_INCLUDE})
    target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${M_INCLUDE})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# Precompiled headers (DIDOZI_PRECOMPILE_HEADERS): nearly every file of the engine, the game and
# the tests includes the engine's object and reflection headers, and through them nlohmann/json:
# 150k lines that each file would parse again, more than half its compile time. With the option
# on, each library parses them once; the test executables of one layer share one precompiled
# header (they compile with the same flags). The clang preset keeps one parse per file, so that
# a file that forgets an include of its own still fails somewhere.
option(DIDOZI_PRECOMPILE_HEADERS "Precompile the headers the engine's, the game's and the tests' files share" OFF)
set(DIDOZI_PCH_ENGINE
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector> <nlohmann/json.hpp>
  "${DIDOZI_ENGINE_INCLUDE}/engine/reflect/TypeRegistry.h"
  "${DIDOZI_ENGINE_INCLUDE}/engine/core/GameObject.h"
  "${DIDOZI_ENGINE_INCLUDE}/engine/core/Transform.h"
  "${DIDOZI_ENGINE_INCLUDE}/engine/core/Log.h")
set(DIDOZI_PCH_GAME ${DIDOZI_PCH_ENGINE}
  "${DIDOZI_ENGINE_INCLUDE}/engine/core/MonoBehaviour.h"
  "${DIDOZI_ENGINE_INCLUDE}/engine/assets/Assets.h"
  "${DIDOZI_ENGINE_INCLUDE}/engine/ui/TextLabel.h"
  "${DIDOZI_ENGINE_INCLUDE}/engine/physics/Rigidbody.h"
  "${DIDOZI_ENGINE_INCLUDE}/engine/physics/Collider.h")
set(DIDOZI_PCH_TESTS <gtest/gtest.h> "${DIDOZI_ENGINE_INCLUDE}/engine/testing/Harness.h"
  "${DIDOZI_ENGINE_INCLUDE}/engine/reflect/JsonUtility.h")

# didozi_precompile(target HEADERS h... | REUSE_FROM other)
function(didozi_precompile target)
  cmake_parse_arguments(P "" "REUSE_FROM" "HEADERS" ${ARGN})
  if(NOT DIDOZI_PRECOMPILE_HEADERS OR NOT TARGET ${target})
    return()
  endif()
  if(P_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${P_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${P_HEADERS})
  endif()
endfunction()

# With the compiler cache as the launcher, cmake/ccache-launcher.sh compiles the precompiled
# headers themselves without it (a cached one from another build folder breaks the build) and
# tells it to trust what they define for the rest.
if(DIDOZI_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${DIDOZI_ROOT}/cmake/ccache-launcher.sh ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Game code stands on the engine alone: a header of SDL, GL, Bullet or SQLite included from
# src/ is a compile error (the first three are not on its include path; the poison catches the
# ones that sit in the system's include folder). With precompiled headers the rules go into
# the precompiled header (a forced include in front of it would keep gcc from using it).
#   didozi_game_rules(target [REUSE_FROM other])   other: a target with the rules already
function(didozi_game_rules target)
  cmake_parse_arguments(R "" "REUSE_FROM" "" ${ARGN})
  if(DIDOZI_PRECOMPILE_HEADERS AND R_REUSE_FROM)
    didozi_precompile(${target} REUSE_FROM ${R_REUSE_FROM})
  elseif(DIDOZI_PRECOMPILE_HEADERS)
    didozi_precompile(${target} HEADERS ${DIDOZI_PCH_GAME} "${DIDOZI_ROOT}/cmake/GameRules.h")
  else()
    target_compile_options(${target} PRIVATE -include ${DIDOZI_ROOT}/cmake/GameRules.h)
  endif()
endfunction()

# Links static libraries whole, so that the types they register at start-up
# (components found by name in scene files) are never dropped by the linker.
function(didozi_link_whole target)
  foreach(lib ${ARGN})
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      # The archive whole first; the plain link after it brings the usage requirements and
      # pulls nothing twice.
      target_link_libraries(${target} PRIVATE -Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive)
      add_dependencies(${target} ${lib})
    endif()
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
endfunction()

# One GoogleTest executable per test folder, labelled with the folder's name,
# so that `ctest -L store` runs one area alone.
function(didozi_test_folder prefix dir label)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(exe ${prefix}_${label}_tests)
  add_executable(${exe} ${srcs})
  didozi_link_whole(${exe} ${T_LIBS})
  target_link_libraries(${exe} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads
                        didozi_sanitizer_defaults)
  # The sanitizers' settings are built in (cmake/Sanitizers.cmake): a list here would be split
  # into separate properties by gtest_discover_tests and never reach the test.
  # Tests may name files of the source tree; the game itself finds its content at run time.
  target_compile_definitions(${exe} PRIVATE DIDOZI_SOURCE_DIR="${DIDOZI_ROOT}")
  # GCC 12 at -O3 takes the tests' name building ("B" + std::to_string(i)) for an overflow or
  # overlap inside the std::string it inlined (its bugs 105329 and 105651): those three warnings
  # are off for the tests there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${exe} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-restrict)
  endif()
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${DIDOZI_ROOT}
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${label}
               ENVIRONMENT SDL_AUDIODRIVER=dummy)
endfunction()
