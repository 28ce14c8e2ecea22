#!/usr/bin/env bash
# Compiles every source the phone builds (the engine with its Android code, the game, the app),
# as the NDK would, as far as this machine can: clang with libc++'s headers, __ANDROID__ and
# ANDROID defined, the GL ES 3 headers, and stand-ins for <android/log.h> and <jni.h>
# (tools/android-like/include); warnings are errors. Nothing is linked: bionic, the NDK's libc,
# is not here, so glibc's headers stand in for it. Objects go to build/android-like.
#   tools/android-like.sh [-j N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install-deps.sh
out=build/android-like
flags="-D__ANDROID__ -DANDROID -isystem $root/tools/android-like/include -Werror"
# ANDROID=ON takes the CMake files' Android branches (the game as libmain.so); the libraries'
# headers are the desktop's packages of the same versions as the pinned sources.
# No optimisation: the compile is what is checked, and clang warns the same without it. The
# shared headers are precompiled once a library (about 40 % less compile time here); the clang
# preset keeps one parse per file for includes a file forgets.
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE= -DANDROID=ON -DDIDOZI_THIRD_PARTY_SOURCES=OFF \
  -DDIDOZI_BUILD_TESTS=OFF -DDIDOZI_BUILD_BENCH=OFF -DDIDOZI_PRECOMPILE_HEADERS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="-stdlib=libc++ $flags" >/dev/null
# Every object file of ours: the phone's targets compile, none links.
mapfile -t objects < <(ninja -C "$out" -t targets all | sed -n 's/^\([^:]*\.o\): .*/\1/p' | grep -v '/didozi-soak\.dir/')
[ ${#objects[@]} -gt 0 ] || { echo "no object files in $out" >&2; exit 1; }
echo "compiling ${#objects[@]} sources the Android way"
ninja -C "$out" "$@" "${objects[@]}"
echo "the Android-like compile passed: ${#objects[@]} sources"
