#!/usr/bin/env python3
"""A build with DIDOZI_THIRD_PARTY_SOURCES=ON takes SDL2, SDL2_mixer, Bullet, SQLite and httplib
from the pinned sources (android/third_party), never from the machine or a sysroot.

  tools/check-hermetic.py BUILD_DIR

Three looks, each failing on a copy from outside the build:
  - every compile and link command (ninja -t commands): no -lSDL2/-lsqlite3/..., no such
    library file outside the build folder, no -I of the machine's SDL2 or Bullet headers;
  - every header the compiles read (ninja -t deps): none of those libraries' headers from an
    include folder of the machine's or the sysroot's;
  - every executable and shared library built (readelf -d): SDL2_mixer, Bullet and SQLite are
    linked in, never needed at run time, and the SDL it needs is found through its run path
    inside the build folder.
"""
import os
import pathlib
import re
import subprocess
import sys

if len(sys.argv) != 2:
    sys.exit(__doc__)
build = pathlib.Path(sys.argv[1]).resolve()
faults = []

LIBS = r"(?:SDL2|SDL2-2\.0|SDL2_mixer|SDL2_mixer-2\.0|SDL2main|BulletDynamics|BulletCollision|LinearMath|sqlite3)"
flag = re.compile(r"(?:^|\s)-l" + LIBS + r"(?=\s|$)")
libfile = re.compile(r"(\S*/lib" + LIBS + r"(?:\.so[.\d]*|\.a))(?=\s|$)")
include = re.compile(r"-(?:I|isystem)\s*(\S*/include/(?:SDL2|bullet|httplib))(?=\s|/|$)")


def inside(path):
    p = pathlib.Path(path)
    p = (build / p) if not p.is_absolute() else p
    return os.path.realpath(p).startswith(str(build) + os.sep)


commands = subprocess.run(["ninja", "-C", str(build), "-t", "commands"], check=True,
                          capture_output=True, text=True).stdout.splitlines()
for line in commands:
    for m in flag.finditer(line):
        faults.append(f"command links {m.group(0).strip()} from the library path: {line[:160]}")
    for m in libfile.finditer(line):
        if not inside(m.group(1)):
            faults.append(f"command uses {m.group(1)}")
    for m in include.finditer(line):
        if not inside(m.group(1)):
            faults.append(f"command includes {m.group(1)}")

header = re.compile(r"/usr/(?:local/)?include/(?:SDL2/|bullet/|sqlite3\.h|httplib\.h|SDL_mixer\.h)")
deps = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True, capture_output=True,
                      text=True).stdout
objects = 0
for line in deps.splitlines():
    if line and not line.startswith(" "):
        objects += 1
    elif header.search(line.strip()):
        faults.append(f"a compile read {line.strip()}")
if objects == 0:
    faults.append("no dependency records: build the tree first")

needed_re = re.compile(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]")
runpath_re = re.compile(r"\((?:RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[([^\]]*)\]")
elves = 0
for path in build.rglob("*"):
    if not path.is_file() or "third_party" in path.relative_to(build).parts or path.suffix in (".o", ".a"):
        continue
    with open(path, "rb") as f:
        if f.read(4) != b"\x7fELF":
            continue
    out = subprocess.run(["readelf", "-d", str(path)], capture_output=True, text=True).stdout
    if "(NEEDED)" not in out:
        continue
    elves += 1
    runpath = [d.replace("$ORIGIN", str(path.parent)) for m in runpath_re.finditer(out) for d in m.group(1).split(":") if d]
    for lib in needed_re.findall(out):
        if re.match(r"lib(?:SDL2_mixer|Bullet|LinearMath|sqlite3)", lib):
            faults.append(f"{path.relative_to(build)} needs {lib} at run time (it is to be linked in)")
        elif lib.startswith("libSDL2"):
            found = [d for d in runpath if (pathlib.Path(d) / lib).exists()]
            if not found or not inside(found[0]):
                faults.append(f"{path.relative_to(build)} needs {lib}, found "
                              f"{'in ' + found[0] if found else 'only on the system library path'}")
if elves == 0:
    faults.append("no linked executable in the build")

for fault in dict.fromkeys(faults):
    print("not hermetic: " + fault)
if faults:
    sys.exit(1)
print(f"hermetic: {len(commands)} commands, {objects} objects' headers and {elves} linked files "
      "take SDL2, SDL2_mixer, Bullet, SQLite and httplib from the pinned sources")
