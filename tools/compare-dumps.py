#!/usr/bin/env python3
"""Compares two --dump files of the same run on two machines (native and emulated arm64).

Everything that is counted or named (the frame, game state, stage, object and minion counts,
names, flags, texts and whole numbers) must be equal; decimals (positions, velocities, timers)
may differ by rounding, up to --tolerance, or --relative of their size where that is more (a
float holds about seven digits: a screen position of 1881 pixels rounds in steps of 0.00012, so
two processors' roundings of it differ by more than 1e-4); Euler angles, in degrees and read back from
rotations through atan2 (which magnifies a rounding near the poles), up to --angle-tolerance,
359.99 and 0.01 being 0.02 apart. Prints a summary and exits 1 on a difference.
"""
import argparse
import json
import math
import sys


ANGLE_KEYS = {"eulerAngles", "localEulerAngles", "rotation"}


def walk(a, b, path, out, angle=False):
    if isinstance(a, dict) and isinstance(b, dict):
        if a.keys() != b.keys():
            out["diffs"].append(f"{path}: keys {sorted(a.keys() ^ b.keys())} on one side only")
            return
        for k in a:
            walk(a[k], b[k], f"{path}.{k}", out, angle or k in ANGLE_KEYS)
    elif isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            out["diffs"].append(f"{path}: {len(a)} items against {len(b)}")
            return
        for i, (x, y) in enumerate(zip(a, b)):
            walk(x, y, f"{path}[{i}]", out, angle)
    elif isinstance(a, float) or isinstance(b, float):
        if isinstance(a, bool) or isinstance(b, bool) or not isinstance(a, (int, float)) or not isinstance(b, (int, float)):
            out["diffs"].append(f"{path}: {a!r} against {b!r}")
            return
        d = abs(a - b)
        if math.isnan(a) != math.isnan(b):
            d = math.inf
        elif math.isnan(a):
            d = 0.0
        elif angle:
            d = min(d % 360.0, 360.0 - d % 360.0)
        kind = "angle" if angle else "max"
        out["floats"] += 1
        if d > out[kind][0]:
            out[kind] = (d, path)
        allowed = out["angleTolerance"] if angle else max(out["tolerance"], out["relative"] * max(abs(a), abs(b)))
        if d > allowed:
            out["diffs"].append(f"{path}: {a!r} against {b!r} (differ by {d:.3g})")
    elif a != b or type(a) is not type(b):
        out["diffs"].append(f"{path}: {a!r} against {b!r}")


def find(node, key):
    """The first value of a key anywhere in the tree, depth first."""
    if isinstance(node, dict):
        if key in node:
            return node[key]
        node = list(node.values())
    if isinstance(node, list):
        for v in node:
            r = find(v, key)
            if r is not None:
                return r
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("native")
    ap.add_argument("other")
    ap.add_argument("--tolerance", type=float, default=1e-4)
    ap.add_argument("--angle-tolerance", type=float, default=1e-2, help="degrees")
    ap.add_argument("--relative", type=float, default=1e-6, help="of the larger value's size")
    ap.add_argument("--label", default="arm64", help="the second run's name in the table")
    ap.add_argument("--skip-object", action="append", default=[], metavar="NAME",
                    help="an object, by name or by path at any depth, left out of the comparison (one that only one "
                         "build has, or one whose place is derived from a projection)")
    args = ap.parse_args()
    with open(args.native) as f:
        a = json.load(f)
    with open(args.other) as f:
        b = json.load(f)
    def prune(objects):
        objects[:] = [o for o in objects if not (isinstance(o, dict) and (o.get("name") in args.skip_object or
                                                                           o.get("path") in args.skip_object))]
        for o in objects:
            if isinstance(o, dict) and isinstance(o.get("children"), list):
                prune(o["children"])

    for dump in (a, b):
        for part in ("scene", "persistent"):
            objects = dump.get(part, {}).get("objects") if isinstance(dump.get(part), dict) else None
            if isinstance(objects, list):
                prune(objects)
    out = {"diffs": [], "floats": 0, "max": (0.0, ""), "angle": (0.0, ""), "tolerance": args.tolerance,
           "angleTolerance": args.angle_tolerance, "relative": args.relative}
    walk(a, b, "$", out)
    for label, key in (("frame", "frame"), ("state", "GameState"), ("stage", "Stage"), ("minions", "minions")):
        print(f"{label:8} {find(a, key)!s:>8} native  {find(b, key)!s:>8} {args.label}")
    d, where = out["max"]
    print(f"{out['floats']} decimals compared, largest difference {d:.3g}" + (f" at {where}" if where else ""))
    d, where = out["angle"]
    print(f"largest difference of an angle {d:.3g} degrees" + (f" at {where}" if where else ""))
    for line in out["diffs"][:20]:
        print("  differs:", line)
    if out["diffs"]:
        print(f"dumps differ: {len(out['diffs'])} values")
        return 1
    print(f"dumps match (decimals to {args.tolerance:g} or {args.relative:g} of their size, angles to {args.angle_tolerance:g} degrees)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
