# didozi_sanitizer_defaults: linked into every executable, it carries the sanitizers' settings and
# the leak suppressions (tools/lsan.supp) in the binary itself; in a build without sanitizers it
# is empty.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DIDOZI_ROOT}/tools/lsan.supp)
file(READ ${DIDOZI_ROOT}/tools/lsan.supp DIDOZI_LSAN_SUPPRESSIONS)
configure_file(${DIDOZI_ROOT}/cmake/SanitizerDefaults.cpp.in ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
add_library(didozi_sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp)
