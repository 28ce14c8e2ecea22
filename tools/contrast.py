#!/usr/bin/python3
"""Prints luminance contrast ratios (WCAG's formula) measured in a screenshot.

    tools/contrast.py SHOT.png --pair didozi/track=250,700,40,40:250,800,60,30 --text pop=200,500,140,60
    tools/contrast.py SHOT.png --rects shot.rects.json [--min-pair 3] [--min-text 4.5]

Boxes are X,Y,W,H in pixels of the PNG, from its top-left corner.

--pair NAME=BOX_A:BOX_B   the median colour of box A against the median colour of box B (the
                          didozi against the track: put box A inside the candy, box B on the
                          track beside it). Must reach --min-pair (default 3).
--text NAME=BOX[:#RRGGBB] a text in a box: its glyph pixels against what lies right behind them.
                          The glyphs are the pixels near the given fill colour (within 60 of it
                          in RGB); without a colour, the smaller of the two classes that a
                          luminance split (Otsu's) makes of the box. "Behind" is the ring of
                          pixels within 3 px of a glyph that are not glyph: the outline or shadow
                          where the text has one, else the background itself. The ratio of the
                          median glyph colour to the median ring colour must reach --min-text
                          (default 4.5); the ratio to the rest of the box (the background seen
                          farther off) is printed beside it for information.
--rects FILE              the same from a JSON file: {"width": W, "height": H, "pairs": [{"name":
                          N, "a": BOX, "b": BOX}], "texts": [{"name": N, "box": BOX, "color":
                          "#RRGGBB"}]}, boxes as [x, y, w, h] in a W x H screen (scaled to the
                          PNG's size; both default to the PNG's).

Prints one line per measurement and exits 1 when one is below its minimum, 2 on bad arguments.
"""
import argparse
import json
import sys

from PIL import Image, ImageFilter

GLYPH_DISTANCE = 60
RING_PX = 3


def luminance(rgb):
    """WCAG 2 relative luminance of an sRGB colour (0..255 channels)."""
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(float(c)) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    hi, lo = max(la, lb), min(la, lb)
    return (hi + 0.05) / (lo + 0.05)


def median(pixels):
    if not pixels:
        return None
    n = len(pixels)
    return tuple(sorted(p[i] for p in pixels)[n // 2] for i in range(3))


def hexcolor(rgb):
    return "#%02X%02X%02X" % tuple(rgb)


def parse_box(text):
    parts = [float(v) for v in text.split(",")]
    if len(parts) != 4 or parts[2] <= 0 or parts[3] <= 0:
        raise ValueError(f"a box is X,Y,W,H with W and H above 0: {text!r}")
    return parts


def crop(img, box, scale):
    x, y, w, h = (v * s for v, s in zip(box, (scale[0], scale[1], scale[0], scale[1])))
    x0, y0 = max(0, int(round(x))), max(0, int(round(y)))
    x1, y1 = min(img.width, int(round(x + w))), min(img.height, int(round(y + h)))
    if x1 <= x0 or y1 <= y0:
        raise ValueError(f"box {box} lies outside the {img.width}x{img.height} picture")
    return img.crop((x0, y0, x1, y1))


def otsu_mask(lums):
    """Pixels of the smaller class of a luminance split, as a list of booleans."""
    hist = [0] * 256
    for v in lums:
        hist[v] += 1
    total, sum_all = len(lums), sum(i * c for i, c in enumerate(hist))
    best, threshold, w0, sum0 = -1.0, 0, 0, 0.0
    for t in range(256):
        w0 += hist[t]
        if w0 == 0 or w0 == total:
            continue
        sum0 += t * hist[t]
        m0, m1 = sum0 / w0, (sum_all - sum0) / (total - w0)
        between = w0 * (total - w0) * (m0 - m1) ** 2
        if between > best:
            best, threshold = between, t
    above = [v > threshold for v in lums]
    return above if sum(above) <= total / 2 else [not a for a in above]


def measure_text(region, color):
    pixels = list(region.getdata())
    if color:
        want = tuple(int(color.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
        glyph = [sum((a - b) ** 2 for a, b in zip(p, want)) <= GLYPH_DISTANCE ** 2 for p in pixels]
    else:
        glyph = otsu_mask(list(region.convert("L").getdata()))
    if not any(glyph):
        return None
    mask = Image.new("L", region.size)
    mask.putdata([255 if g else 0 for g in glyph])
    near = list(mask.filter(ImageFilter.MaxFilter(2 * RING_PX + 1)).getdata())
    fill = median([p for p, g in zip(pixels, glyph) if g])
    ring = median([p for p, g, n in zip(pixels, glyph, near) if not g and n])
    rest = median([p for p, n in zip(pixels, near) if not n])
    return fill, ring, rest


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter,
                                 usage="%(prog)s SHOT.png [--pair NAME=BOX:BOX] [--text NAME=BOX[:#RRGGBB]] [--rects FILE]")
    ap.add_argument("shot")
    ap.add_argument("--pair", action="append", default=[])
    ap.add_argument("--text", action="append", default=[])
    ap.add_argument("--rects")
    ap.add_argument("--min-pair", type=float, default=3.0)
    ap.add_argument("--min-text", type=float, default=4.5)
    args = ap.parse_args(argv)
    try:
        img = Image.open(args.shot).convert("RGB")
    except OSError as e:
        print(f"{args.shot}: {e}", file=sys.stderr)
        return 2
    pairs, texts, space = [], [], (img.width, img.height)
    try:
        for p in args.pair:
            name, _, boxes = p.partition("=")
            a, _, b = boxes.partition(":")
            pairs.append((name, parse_box(a), parse_box(b)))
        for t in args.text:
            name, _, rest = t.partition("=")
            box, _, color = rest.partition(":")
            texts.append((name, parse_box(box), color or None))
        if args.rects:
            with open(args.rects) as f:
                doc = json.load(f)
            space = (float(doc.get("width", img.width)), float(doc.get("height", img.height)))
            pairs += [(p["name"], p["a"], p["b"]) for p in doc.get("pairs", [])]
            texts += [(t["name"], t["box"], t.get("color")) for t in doc.get("texts", [])]
    except (ValueError, KeyError, OSError) as e:
        print(f"contrast.py: {e}", file=sys.stderr)
        return 2
    if not pairs and not texts:
        print("contrast.py: nothing to measure (give --pair, --text or --rects)", file=sys.stderr)
        return 2
    scale = (img.width / space[0], img.height / space[1])
    failed = 0
    try:
        for name, a, b in pairs:
            ca, cb = median(list(crop(img, a, scale).getdata())), median(list(crop(img, b, scale).getdata()))
            r = ratio(ca, cb)
            ok = r >= args.min_pair
            failed += not ok
            print(f"{name:24s} {r:5.2f}:1  {hexcolor(ca)} against {hexcolor(cb)}  {'ok' if ok else 'BELOW %g:1' % args.min_pair}")
        for name, box, color in texts:
            m = measure_text(crop(img, box, scale), color)
            if m is None or m[1] is None:
                failed += 1
                print(f"{name:24s}  no text found in the box")
                continue
            fill, ring, rest = m
            r = ratio(fill, ring)
            ok = r >= args.min_text
            failed += not ok
            far = f", {ratio(fill, rest):.2f}:1 against the background {hexcolor(rest)}" if rest else ""
            print(f"{name:24s} {r:5.2f}:1  text {hexcolor(fill)} against {hexcolor(ring)} behind it{far}  "
                  f"{'ok' if ok else 'BELOW %g:1' % args.min_text}")
    except ValueError as e:
        print(f"contrast.py: {e}", file=sys.stderr)
        return 2
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
