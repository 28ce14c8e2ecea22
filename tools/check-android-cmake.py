#!/usr/bin/env python3
"""Gradle's CMake must be new enough for the tree it configures.

android/app/build.gradle names the CMake version the Android plugin takes from the SDK (its
externalNativeBuild's `version`); that CMake configures the repository's CMakeLists.txt and the
pinned third-party sources. A CMake older than any cmake_minimum_required there stops Gradle's
build at configure, before anything compiles, so this compares them here.
  tools/check-android-cmake.py [REPO]    exit 1 when the version is too old or not found
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)


def version(text):
    return tuple(int(p) for p in re.findall(r"\d+", text)[:3])


gradle = (root / "android/app/build.gradle").read_text()
# `version "X"` of the externalNativeBuild { cmake { ... } } block (versionName/versionCode differ).
m = re.search(r"^\s*version\s+[\"']([0-9.]+)[\"']", gradle, re.M)
if not m:
    print("android/app/build.gradle: no CMake version in externalNativeBuild { cmake { version ... } }")
    sys.exit(1)
gradle_cmake = m.group(1)

# Our own CMake files; the third-party sources, when unpacked, are configured by the same CMake.
files = [p for p in root.rglob("CMakeLists.txt") if "build" not in p.relative_to(root).parts[:1]]
files += list((root / "android").glob("*.cmake")) + list((root / "cmake").glob("*.cmake"))
needed = []
for path in files:
    for m in re.finditer(r"cmake_minimum_required\s*\(\s*VERSION\s+([0-9.]+)", path.read_text(errors="replace"), re.I):
        needed.append((version(m.group(1)), m.group(1), path.relative_to(root)))
if not needed:
    print("no cmake_minimum_required found under " + str(root))
    sys.exit(1)
newest = max(needed)
if version(gradle_cmake) < newest[0]:
    print(f"android/app/build.gradle asks for CMake {gradle_cmake}, but {newest[2]} needs {newest[1]}: "
          "Gradle's CMake would stop at configure")
    sys.exit(1)
print(f"Gradle's CMake {gradle_cmake} >= {newest[1]} ({newest[2]}), the newest of {len(needed)} minimums")
