#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are missing.
#   tools/install-deps.sh arm64   also the aarch64 cross compiler and qemu (tools/cross-arm64.sh)
set -euo pipefail
pkgs=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev libtweeny-dev libstb-dev
  libsdl2-dev libsdl2-mixer-dev libbullet-dev libepoxy-dev libcpp-httplib-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-pil
  python3-matplotlib
)
if [ "${1:-}" = arm64 ]; then
  pkgs+=(g++-aarch64-linux-gnu qemu-user file binutils)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
