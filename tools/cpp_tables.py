"""Reads the game's name tables out of its C++ headers, so that the content tools and the game
share one list of every layer and enum member. A table is an X-macro list, E(name, value) ...,
expanded here by the C preprocessor exactly as the compiler expands it."""
import os
import re
import subprocess

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
_ENTRY = re.compile(r"@@(\w+)@@([^@]*)@@")
_ARITHMETIC = re.compile(r"^[\d\s()+\-*/]+$")


def table(header, macro):
    """[(name, value)] of the X-macro list `macro` in src/`header`, in its order."""
    with open(os.path.join(SRC, header), encoding="utf-8") as f:
        lines = f.read().replace("\\\n", " ").split("\n")  # continuation lines joined
    defines = [line for line in lines if re.match(r"\s*#\s*define\b", line)]
    text = "\n".join(defines) + "\n#define PY_ENTRY(name, value) @@name@@value@@\n" + macro + "(PY_ENTRY)\n"
    out = subprocess.run(["cpp", "-P", "-x", "c++", "-"], input=text, capture_output=True, text=True, check=True)
    entries = []
    for name, value in _ENTRY.findall(out.stdout):
        if not _ARITHMETIC.match(value):
            raise ValueError(f"{header}: {name} = {value} is no plain number")
        entries.append((name, int(eval(value, {"__builtins__": {}}))))  # digits and operators only
    if not entries:
        raise ValueError(f"{header}: no table {macro}")
    return entries


def names(header, macro):
    """{value: name} of a table."""
    return {value: name for name, value in table(header, macro)}


def values(header, macro):
    """{name: value} of a table."""
    return dict(table(header, macro))
