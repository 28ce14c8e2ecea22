#!/usr/bin/env bash
# Brings the sources the Android build compiles into android/third_party/, pinned by version:
# Debian's source packages (through apt, with a private apt state: the host's configuration is
# left alone), unpacked with their Debian patches. Run once, before the first Gradle build.
#
#   android/fetch-sources.sh --sdl-java SDL2-2.26.5.tar.gz
#
# Debian's SDL source leaves out SDL's Java activity (org.libsdl.app), which the app's activity
# extends; it comes from SDL's own release archive of the same version, named on the command
# line (or a folder that already holds it). Only that Java folder is taken from it.
#
#   android/fetch-sources.sh --into DIR --no-java
#
# unpacks the same sources elsewhere without the Java part (the web build, tools/web-deps.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/third_party"
sdl_java=""
java_wanted=1
while [ $# -gt 0 ]; do
  case "$1" in
    --sdl-java) sdl_java="$2"; shift 2 ;;
    --into) out="$2"; shift 2 ;;
    --no-java) java_wanted=0; shift ;;
    *) echo "usage: $0 --sdl-java SDL2-2.26.5.tar.gz|SDL-folder | --into DIR --no-java" >&2; exit 2 ;;
  esac
done

# Source package, version, folder under third_party/. The versions are Debian 12's, the same
# the desktop build links, so both platforms run the same library code.
sources=(
  "libsdl2 2.26.5+dfsg-1 SDL2"
  "libsdl2-mixer 2.6.2+dfsg-2 SDL2_mixer"
  "bullet 3.24+dfsg-2 bullet"
  "sqlite3 3.40.1-2+deb12u2 sqlite3"
  "cpp-httplib 0.11.4+ds-1+deb12u1 httplib"
)
# The header-only libraries: their -dev packages' headers, which are the same on every machine
# (cpp-httplib's -dev package is a compiled library; its source above has the one header).
headers=(
  "libglm-dev 0.9.9.8+ds-6"
  "nlohmann-json3-dev 3.11.2-2"
  "libstb-dev 0.0~git20220908.8b5f1f3+ds-1"
  "libtweeny-dev 3-2"
)
sdl_version=2.26.5

apt_dir="$out/.apt"
mkdir -p "$apt_dir"/{lists/partial,archives/partial,sources,download}
: > "$apt_dir/status"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources/$(basename "$f")"
done
apt_opts=(
  -o Dir::State="$apt_dir" -o Dir::State::Lists="$apt_dir/lists" -o Dir::State::status="$apt_dir/status"
  -o Dir::Cache="$apt_dir" -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
  -o Debug::NoLocking=true -o APT::Sandbox::User=root
)
apt-get "${apt_opts[@]}" update -qq

for entry in "${sources[@]}"; do
  read -r pkg version dir <<<"$entry"
  if [ -f "$out/$dir/.version" ] && [ "$(cat "$out/$dir/.version")" = "$version" ]; then continue; fi
  echo "== $pkg $version"
  (cd "$apt_dir/download" && apt-get "${apt_opts[@]}" source --download-only -qq "$pkg=$version")
  dsc="$(ls "$apt_dir/download/${pkg}_${version#*:}.dsc")"
  rm -rf "$out/$dir"
  dpkg-source --no-check -x "$dsc" "$out/$dir" >/dev/null
  rm -f "$out"/*.orig*.tar.* "$out"/*.debian.tar.*
  echo "$version" > "$out/$dir/.version"
done

# SQLite builds from its one-file form, which its own tools make from the source tree.
if [ ! -f "$out/sqlite3/sqlite3.c" ]; then
  echo "== sqlite3.c"
  (cd "$out/sqlite3" && mkdir -p bld && cd bld && ../configure --quiet >/dev/null && make -s sqlite3.c >/dev/null &&
    cp sqlite3.c sqlite3.h sqlite3ext.h ..)
fi

# The header-only libraries, unpacked (never installed); only their include folder is used.
if [ ! -f "$out/headers/.versions" ] || [ "$(cat "$out/headers/.versions")" != "${headers[*]}" ]; then
  echo "== headers: ${headers[*]}"
  rm -rf "$out/headers" "$apt_dir/debs"
  mkdir -p "$out/headers" "$apt_dir/debs"
  pins=()
  for entry in "${headers[@]}"; do read -r pkg version <<<"$entry"; pins+=("$pkg=$version"); done
  (cd "$apt_dir/debs" && apt-get -o APT::Sandbox::User=root download -qq "${pins[@]}")
  for deb in "$apt_dir/debs"/*.deb; do dpkg -x "$deb" "$out/headers"; done
  echo "${headers[*]}" > "$out/headers/.versions"
fi

# SDL's Java activity, from SDL's release archive of the same version.
java="$out/sdl-java"
if [ "$java_wanted" = 1 ] && [ ! -f "$java/org/libsdl/app/SDLActivity.java" ]; then
  [ -n "$sdl_java" ] || { echo "SDL's Java activity is missing: rerun with --sdl-java SDL2-$sdl_version.tar.gz" >&2; exit 2; }
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  if [ -d "$sdl_java" ]; then src="$sdl_java"; else tar -xf "$sdl_java" -C "$tmp"; src="$(ls -d "$tmp"/*/ | head -1)"; fi
  grep -q "SDL_PATCHLEVEL  *${sdl_version##*.}\$" "$src/include/SDL_version.h" ||
    { echo "$sdl_java is not SDL $sdl_version" >&2; exit 2; }
  mkdir -p "$java"
  cp -r "$src/android-project/app/src/main/java/org" "$java/"
fi
echo "$out is ready"
