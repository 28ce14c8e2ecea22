#!/usr/bin/env bash
# Cross-builds the release game and the headless test executables for 64-bit Arm Linux into
# build/arm64: the tree the phone builds, its libraries (SDL2, SDL2_mixer, Bullet, SQLite,
# httplib) compiled from the pinned sources of android/fetch-sources.sh (DIDOZI_THIRD_PARTY_SOURCES),
# glibc, libstdc++, the GL loader and GoogleTest from a private sysroot of Debian's arm64 packages
# (tools/arm64-sysroot.sh). tools/check-hermetic.py then proves no other copy was taken, and
# tools/test-arm64.sh runs the suites under qemu-aarch64.
#   tools/cross-arm64.sh [-j N]   (extra arguments go to cmake --build)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh arm64
export DIDOZI_ARM64_SYSROOT="$(tools/arm64-sysroot.sh)"
android/fetch-sources.sh --no-java
cmake --preset arm64 >/dev/null
# The GL suites (render, ui) and the app's tests, which start the game as a host process, do not
# run under qemu, so they are not built here.
targets=(didozi)
while read -r t; do
  case "$t" in engine_render_tests|engine_ui_tests|game_app_tests) ;; *) targets+=("$t") ;; esac
done < <(cmake --build --preset arm64 --target help | sed -n 's/^\([a-z_]*_tests\): .*/\1/p')
cmake --build --preset arm64 --target "${targets[@]}" "$@"
file build/arm64/app/didozi
# The phone's game falls back to the null providers of the services: none of the desktop's (the
# simulated ad screen above all) may be linked into it.
# (The desktop vibrator is the platform's backend on Arm Linux, not a service.)
desktop="$(nm -C build/arm64/app/didozi | grep -E 'engine::(Desktop[A-Za-z]*|EventRecorder|ServiceDatabase)::' |
  grep -v 'engine::DesktopVibrator::' || true)"
if [ -n "$desktop" ]; then
  echo "$desktop" | head -5
  echo "build/arm64/app/didozi links the desktop providers of the services (above)" >&2
  exit 1
fi
echo "no desktop service provider in build/arm64/app/didozi"
python3 tools/check-hermetic.py build/arm64
