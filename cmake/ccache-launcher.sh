#!/bin/sh
# The compiler cache as the launcher of a build with precompiled headers:
#   ccache-launcher.sh CACHE COMPILER ARGS...
# A precompiled header itself is compiled without the cache: the .gch keeps the paths of the
# build folder it was made in, and one taken from the cache for another folder (a second
# checkout, through the cache's base_dir) would let each header in it be included a second time.
# Everything else goes through the cache, told to trust what a precompiled header defines (it
# hashes the .gch, not the defines inside it).
cache="$1"
shift
for arg in "$@"; do
  [ "$arg" = "c++-header" ] && exec "$@"
done
CCACHE_SLOPPINESS=pch_defines,time_macros exec "$cache" "$@"
