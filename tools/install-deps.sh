#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are missing (one line
# naming them; apt's output goes to build/logs/apt.log).
#   tools/install-deps.sh arm64   also the aarch64 cross compiler and qemu (tools/cross-arm64.sh)
set -euo pipefail
pkgs=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev libc++-dev libc++abi-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev libtweeny-dev libstb-dev
  libsdl2-dev libsdl2-mixer-dev libbullet-dev libepoxy-dev libcpp-httplib-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-pil
  python3-matplotlib
)
if [ "${1:-}" = arm64 ]; then
  # The cross compiler and qemu; dpkg-dev and tcl unpack the pinned sources and make SQLite's
  # one-file form (android/fetch-sources.sh).
  pkgs+=(g++-aarch64-linux-gnu qemu-user file binutils dpkg-dev tcl)
fi
exec "$(dirname "$0")/apt-install.sh" "${pkgs[@]}"
