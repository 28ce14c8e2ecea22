#!/usr/bin/env bash
# Makes a private arm64 sysroot from Debian's arm64 packages: they are downloaded with a private
# apt state (its own package lists, cache and an empty dpkg status) and unpacked with dpkg -x.
# Nothing is installed on the host and the host's apt configuration is left as it is.
#   tools/arm64-sysroot.sh [DIR]   (default build/arm64-sysroot; prints the sysroot's path)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sysroot="${1:-${DIDOZI_ARM64_SYSROOT:-$root/build/arm64-sysroot}}"

# The C and C++ libraries, the desktop's GL loader and the test framework. SDL2, SDL2_mixer,
# Bullet, SQLite, httplib and the header-only libraries are not here: the arm64 build compiles
# them from the pinned sources (android/fetch-sources.sh), as the phone's build does, so the
# sysroot holds no copy it could take instead.
pkgs=(
  libc6-dev libstdc++-12-dev
  libepoxy-dev
  libgtest-dev libgmock-dev
)

# The list decides the contents: a sysroot made from the same list is reused.
stamp="$(printf '%s\n' "${pkgs[@]}" | sha256sum | cut -c1-16)"
if [ -f "$sysroot/.didozi-sysroot" ] && [ "$(cat "$sysroot/.didozi-sysroot")" = "$stamp" ]; then
  echo "$sysroot"
  exit 0
fi

apt_dir="$sysroot.apt"
mkdir -p "$apt_dir"/{lists/partial,archives/partial,sources} "$apt_dir/preferences.d"
: > "$apt_dir/status"
# The host's Debian sources, without any Architectures restriction they may carry.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -vi '^Architectures:' "$f" > "$apt_dir/sources/$(basename "$f")"
done
[ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$apt_dir/sources/host.list"
apt_opts=(
  -o Dir::State="$apt_dir" -o Dir::State::Lists="$apt_dir/lists" -o Dir::State::status="$apt_dir/status"
  -o Dir::Cache="$apt_dir" -o Dir::Cache::Archives="$apt_dir/archives"
  -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
  -o Dir::Etc::PreferencesParts="$apt_dir/preferences.d"
  -o APT::Architecture=arm64 -o APT::Architectures::=arm64
  -o APT::Install-Recommends=false -o Debug::NoLocking=true -o APT::Sandbox::User=root
)
echo "arm64 sysroot: package lists" >&2
apt-get "${apt_opts[@]}" update -qq >&2
# With an empty status every dependency is missing, so the download is the whole closure.
echo "arm64 sysroot: downloading ${pkgs[*]} and their dependencies" >&2
apt-get "${apt_opts[@]}" install --download-only -y -qq "${pkgs[@]}" >&2

rm -rf "$sysroot"
mkdir -p "$sysroot"
for deb in "$apt_dir"/archives/*.deb; do
  dpkg -x "$deb" "$sysroot"
done
# Absolute symbolic links inside the packages (libfoo.so -> /lib/...) point into the sysroot.
find "$sysroot" -type l -lname '/*' | while read -r link; do
  target="$(readlink "$link")"
  ln -sfnr "$sysroot$target" "$link"
done
# Bookworm's arm64 is merged-/usr only as a package, not in the .debs themselves.
for d in lib bin sbin; do
  if [ ! -e "$sysroot/$d" ] && [ -d "$sysroot/usr/$d" ]; then ln -s "usr/$d" "$sysroot/$d"; fi
done
echo "$stamp" > "$sysroot/.didozi-sysroot"
echo "arm64 sysroot: $(ls "$apt_dir"/archives/*.deb | wc -l) packages unpacked in $sysroot" >&2
rm -f "$apt_dir"/archives/*.deb
echo "$sysroot"
