#!/usr/bin/env python3
"""Every GL call of the project goes through the render device (engine/render/detail/): the
pipeline, the UI, the platform layer and the game speak to the device, never to GL, so that
another device (GL ES 2, a recording device in tests) can stand in its place.

Usage: check-gl-calls.py ROOT. Exits 1 naming each file and line that calls gl* elsewhere
under engine/, src/ and app/ (comments are skipped)."""
import pathlib
import re
import sys

CALL = re.compile(r"\bgl[A-Z][A-Za-z0-9]*\s*\(")
ALLOWED = ("engine/render/detail/",)


def code_of(line):
    # A line comment or the inside of a string is no call.
    line = re.sub(r'"(\\.|[^"\\])*"', '""', line)
    return line.split("//", 1)[0]


def main(root):
    root = pathlib.Path(root)
    found = []
    for folder in ("engine", "src", "app"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".hpp", ".cc", ".mm") or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            if rel.startswith(ALLOWED):
                continue
            in_block = False
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                if in_block:
                    if "*/" not in line:
                        continue
                    line, in_block = line.split("*/", 1)[1], False
                while "/*" in line:
                    before, _, after = line.partition("/*")
                    if "*/" in after:
                        line = before + after.split("*/", 1)[1]
                    else:
                        line, in_block = before, True
                if CALL.search(code_of(line)):
                    found.append(f"{rel}:{number}: {line.strip()}")
    if found:
        print("GL called outside engine/render/detail/ (go through the render device):")
        print("\n".join("  " + f for f in found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
