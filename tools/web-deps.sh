#!/usr/bin/env bash
# Makes what the web build needs: Debian's emscripten and, for the browser tests, chromium with
# its driver and selenium (apt); then SDL2, SDL2_mixer, Bullet and SQLite compiled to wasm from
# Debian's pinned source packages into a private prefix, build/web-deps/prefix. Everything comes
# from Debian's registry; the machine's apt configuration is left alone (the sources come through
# android/fetch-sources.sh's private apt state). A second run with the same versions does nothing.
#
#   tools/web-deps.sh && cmake --preset web && cmake --build --preset web
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$root/build/web-deps"
src="$root/android/third_party"  # the pinned sources, shared with the Android and arm64 builds
prefix="$deps/prefix"
jobs="${WEB_DEPS_JOBS:-$(nproc)}"

log="$root/build/logs/web-deps.log"
mkdir -p "$(dirname "$log")"
# One line a step; the tools' own output goes to the log, whose end is shown if a step fails.
step() {
  local what="$1"
  shift
  echo "web-deps: $what"
  if ! "$@" >>"$log" 2>&1; then
    echo "web-deps: $what failed; the end of ${log#"$root/"}:" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

DIDOZI_APT_LOG="$log" "$root/tools/apt-install.sh" emscripten chromium chromium-driver python3-selenium

# The stamp names the sources and the way they are built; anything else rebuilds the prefix.
stamp="$(grep -E '^  "(libsdl2|libsdl2-mixer|bullet|sqlite3) ' "$root/android/fetch-sources.sh" | tr -d '\n')"
stamp="$stamp emcc $(emcc --version | head -1) $(sha1sum "$0" | cut -c1-12)"
if [ -f "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$stamp" ]; then
  echo "build/web-deps/prefix is up to date"
  exit 0
fi

step "the pinned Debian sources (android/fetch-sources.sh)" "$root/android/fetch-sources.sh" --no-java
# A run that failed leaves its build folders for the next to continue in.
rm -rf "$prefix"
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/bullet" "$prefix/include/sqlite" "$deps/build"
flags="-O2 -DNDEBUG"

# SDL2 with its emscripten backend: video (WebGL 2 through its GL ES context), events, audio,
# timers. No threads: the page is served without the headers SharedArrayBuffer needs.
step "SDL2 in wasm: configure" emcmake cmake -S "$src/SDL2" -B "$deps/build/SDL2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
step "SDL2 in wasm: build" cmake --build "$deps/build/SDL2" -j "$jobs"
step "SDL2 in wasm: install" cmake --install "$deps/build/SDL2"

# SDL2_mixer with the one format the game's sounds use (WAV), no decoder libraries.
mixer_off=()
for o in INSTALL_MAN SAMPLES VENDORED DEPS_SHARED CMD FLAC MOD MIDI OPUS MP3 VORBIS; do mixer_off+=("-DSDL2MIXER_$o=OFF"); done
step "SDL2_mixer in wasm: configure" emcmake cmake -S "$src/SDL2_mixer" -B "$deps/build/SDL2_mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_INSTALL=ON -DSDL2MIXER_WAVE=ON \
  "${mixer_off[@]}"
step "SDL2_mixer in wasm: build" cmake --build "$deps/build/SDL2_mixer" -j "$jobs"
step "SDL2_mixer in wasm: install" cmake --install "$deps/build/SDL2_mixer"

# Bullet: the three libraries the engine links, single precision as Debian builds them.
bullet="$deps/build/bullet"
mkdir -p "$bullet"
echo "web-deps: Bullet in wasm"
(cd "$src/bullet/src" && find LinearMath BulletCollision BulletDynamics -name '*.cpp') |
  xargs -P "$jobs" -I{} sh -c 'mkdir -p "$(dirname "$2/$1")" && em++ -std=c++17 '"$flags"' -w -I"$3" -c "$3/$1" -o "$2/$1.o"' \
    _ {} "$bullet" "$src/bullet/src"
(cd "$bullet" && find . -name '*.o' | sort | xargs emar rcs "$prefix/lib/libbullet.a")
(cd "$src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
cat > "$prefix/lib/pkgconfig/bullet.pc" <<EOF
prefix=$prefix
Name: bullet
Description: Bullet physics (LinearMath, BulletCollision, BulletDynamics)
Version: 3.24
Libs: -L\${prefix}/lib -lbullet
Cflags: -I\${prefix}/include/bullet
EOF

# SQLite from its one-file form; no threads, no extensions. Each library's headers sit in a
# folder of their own, so that only the modules linking it can include them.
echo "web-deps: SQLite in wasm"
emcc $flags -w -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
  -c "$src/sqlite3/sqlite3.c" -o "$deps/build/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite3.o"
cp "$src/sqlite3/sqlite3.h" "$prefix/include/sqlite/"

# cpp-httplib's one header (the remote values over HTTP; in a page its sockets find no network
# and the fetch fails as it would offline).
mkdir -p "$prefix/include/httplib"
cp "$src/httplib/httplib.h" "$prefix/include/httplib/"

# The header-only libraries from the same -dev packages the desktop build uses (include/ itself,
# as /usr/include on the desktop).
cp -r "$src/headers/usr/include/." "$prefix/include/"

rm -rf "$deps/build"
echo "$stamp" > "$prefix/.stamp"
echo "build/web-deps/prefix is ready"
