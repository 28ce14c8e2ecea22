# One static library per source folder, so that an area builds and tests on its own.
# A folder without sources yet becomes an interface library with the same name.
function(didozi_module target dirs)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(srcs)
  foreach(dir ${dirs})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${DIDOZI_ROOT} ${DIDOZI_ROOT}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    target_compile_definitions(${target} PUBLIC DIDOZI_SOURCE_DIR="${DIDOZI_ROOT}")
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${DIDOZI_ROOT} ${DIDOZI_ROOT}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
    target_compile_definitions(${target} INTERFACE DIDOZI_SOURCE_DIR="${DIDOZI_ROOT}")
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
  target_link_libraries(${exe} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  # The sanitizers' options (among them intercept_tls_get_addr=0: the leak checker of GCC 12's
  # runtime takes a dynamic TLS block that happens to start 16 bytes into a page for an old
  # glibc's header and reads its bounds from the bytes before it; the tracer then crashes at exit,
  # and Mesa's drivers use dynamic TLS) are in the test presets' environment: the discovered
  # tests' properties pass through one flat list, in which an ENVIRONMENT of several entries
  # keeps only its first.
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${DIDOZI_ROOT}
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${label} ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()
