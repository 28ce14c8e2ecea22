# The browser build: Debian's emscripten, and the libraries tools/web-deps.sh compiled to wasm
# into build/web-deps/prefix (cmake/WebLibraries.cmake names them).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(DIDOZI_WEB_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix CACHE PATH "Where tools/web-deps.sh put the wasm libraries")
list(APPEND CMAKE_FIND_ROOT_PATH ${DIDOZI_WEB_PREFIX})
# Ninja runs the compilers; node is only needed for configure-time tests, which we do not run.
set(CMAKE_CROSSCOMPILING_EMULATOR "")
# emcc's JavaScript optimiser needs Debian's acorn (node-acorn, in /usr/share/nodejs), which a
# node not from Debian does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
