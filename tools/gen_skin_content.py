#!/usr/bin/python3
"""Writes the skins: for each of the sixteen skins its shape (a mesh asset of lathes, tori,
spheres and extruded outlines that the engine builds), its material, its model template and its
four button pictures, rendered from the same shape; then the skin catalogue, the four shop page
layouts and the progression reward's unlock order.

Needs Debian's python3-pil for the pictures. Run from anywhere:
    /usr/bin/python3 tools/gen_skin_content.py [--out FOLDER]
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_stage_content import content_root  # noqa: E402

ROOT = content_root()
TEMPLATES = os.path.join(ROOT, "templates")
DATA = os.path.join(ROOT, "data")
ART = os.path.join(ROOT, "art", "skins")

PLAYER = 12

# --- the shapes -------------------------------------------------------------------------------
# Didozi skins are about 0.8 across and lie flat, like the lozenge; bottles stand about 1.5 high
# on y = 0. Every part: kind, its parameters, colour (or palette for facets), placement.


def lozenge(color=None, palette=None, facets=False, segments=28):
    # The candy: a rounded, flat lens with a soft rim.
    profile = [[0, -0.17], [0.22, -0.15], [0.34, -0.1], [0.4, -0.03], [0.41, 0], [0.4, 0.03], [0.34, 0.1],
               [0.22, 0.15], [0, 0.17]]
    part = {"kind": "lathe", "profile": profile, "segments": segments}
    if color:
        part["color"] = color
    if palette:
        part["palette"] = palette
    if facets:
        part["facets"] = True
    return part


def star_outline(points=5, outer=0.45, inner=0.2):
    out = []
    for i in range(points * 2):
        a = math.pi / 2 + math.pi * i / points
        r = outer if i % 2 == 0 else inner
        out.append([round(math.cos(a) * r, 4), round(math.sin(a) * r, 4)])
    return out


def heart_outline(n=40, size=0.026):
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        out.append([round(x * size, 4), round((y + 2) * size, 4)])
    return out


# A contour bottle: foot, two bulges with a waist, shoulder, neck, lip (the finish's glass follows it).
BOTTLE_PROFILE = [[0, 0], [0.24, 0], [0.27, 0.04], [0.29, 0.2], [0.27, 0.4], [0.23, 0.55], [0.25, 0.7], [0.28, 0.85],
                  [0.26, 0.98], [0.18, 1.12], [0.11, 1.25], [0.1, 1.38], [0.115, 1.4], [0.115, 1.43], [0, 1.43]]


def bottle(glass, label, cap, label_text_band=None):
    # The body, a label band and a cap.
    parts = [{"kind": "lathe", "profile": BOTTLE_PROFILE, "segments": 28, "color": glass},
             {"kind": "lathe", "profile": [[0.276, 0.3], [0.276, 0.3], [0.256, 0.5], [0.256, 0.5]], "segments": 28,
              "color": label},
             {"kind": "lathe", "profile": [[0, 1.42], [0.125, 1.42], [0.125, 1.42], [0.128, 1.52], [0.128, 1.52],
                                           [0, 1.52]], "segments": 20, "color": cap}]
    if label_text_band:
        parts.append({"kind": "lathe", "profile": [[0.272, 0.37], [0.272, 0.37], [0.264, 0.43], [0.264, 0.43]],
                      "segments": 28, "color": label_text_band})
    return parts


SPRINKLES = ["#FF4F6D", "#4FC3FF", "#FFE14F", "#7CFF6B", "#FFFFFF", "#B36BFF"]


def donut():
    parts = [{"kind": "torus", "radius": 0.26, "tube": 0.14, "segments": 32, "sides": 14, "color": "#E3A15C"},
             {"kind": "torus", "radius": 0.26, "tube": 0.145, "segments": 32, "sides": 14, "color": "#FF7FB6",
              "position": [0, 0.035, 0], "scale": [1, 0.75, 1]}]
    for i in range(14):
        a = 2 * math.pi * i / 14 + 0.3 * (i % 3)
        r = 0.2 + 0.12 * ((i * 5) % 3) / 2
        parts.append({"kind": "lathe", "profile": [[0, -0.02], [0.018, -0.02], [0.018, 0.02], [0, 0.02]],
                      "segments": 6, "color": SPRINKLES[i % len(SPRINKLES)],
                      "position": [round(math.cos(a) * r, 3), 0.15, round(math.sin(a) * r, 3)],
                      "rotation": [90, round(math.degrees(a) + 40 * i, 1) % 360, 0], "scale": [1, 2.2, 1]})
    return parts


def poop():
    brown, dark = "#8A5230", "#6B3B1E"
    return [{"kind": "torus", "radius": 0.25, "tube": 0.13, "segments": 28, "sides": 12, "color": brown,
             "position": [0, -0.05, 0]},
            {"kind": "torus", "radius": 0.17, "tube": 0.11, "segments": 28, "sides": 12, "color": dark,
             "position": [0, 0.1, 0]},
            {"kind": "torus", "radius": 0.09, "tube": 0.09, "segments": 24, "sides": 12, "color": brown,
             "position": [0, 0.22, 0]},
            {"kind": "lathe", "profile": [[0, 0.24], [0.08, 0.26], [0.04, 0.34], [0, 0.4]], "segments": 16,
             "color": dark},
            # Two white eyes make it a friendly one.
            {"kind": "sphere", "color": "#FFFFFF", "position": [-0.08, 0.13, -0.24], "scale": 0.09},
            {"kind": "sphere", "color": "#FFFFFF", "position": [0.08, 0.13, -0.24], "scale": 0.09},
            {"kind": "sphere", "color": "#1B1B1B", "position": [-0.08, 0.13, -0.285], "scale": 0.04},
            {"kind": "sphere", "color": "#1B1B1B", "position": [0.08, 0.13, -0.285], "scale": 0.04}]


def planet():
    return [{"kind": "sphere", "facets": False, "color": "#8A5CFF", "scale": 0.5},
            {"kind": "sphere", "color": "#B494FF", "position": [0.1, 0.12, -0.18], "scale": 0.1},
            {"kind": "torus", "radius": 0.38, "tube": 0.035, "segments": 40, "sides": 8, "color": "#FFD54A",
             "rotation": [18, 0, 12], "scale": [1, 0.5, 1]}]


# name, value, display name, material (colour, smoothness, mode), parts, price. Reward skins are
# never sold; their prices only keep the shop's mark from lighting for them at small gold.
SKINS = [
    ("Default", 0, "Classic", ("#FFFFFF", 0.55, 0), [lozenge("#F7F4EE")], 0),
    ("ColorA", 1, "Strawberry", ("#FFFFFF", 0.6, 0), [lozenge("#FF5C93")], 250),
    ("ColorB", 2, "Blueberry", ("#FFFFFF", 0.6, 0), [lozenge("#3FA9FF")], 500),
    ("ColorC", 3, "Lime", ("#FFFFFF", 0.6, 0), [lozenge("#6EDB3F")], 750),
    ("ColorD", 4, "Lemon", ("#FFFFFF", 0.6, 0), [lozenge("#FFD53F")], 1000),
    ("Mirror", 5, "Mirror", ("#FFFFFF", 1.0, 0),
     [lozenge(palette=["#F4F8FC", "#B9C6D3", "#8896A6", "#DDE7F0", "#6E7C8C", "#FFFFFF", "#A7B8CA"], facets=True,
              segments=18)], 1500),
    ("Diamond", 6, "Diamond", ("#FFFFFFE0", 1.0, 2),
     [{"kind": "lathe", "profile": [[0, -0.26], [0.42, 0.02], [0.42, 0.02], [0.3, 0.16], [0.3, 0.16], [0, 0.16]],
       "segments": 10, "facets": True, "palette": ["#BDF4FF", "#7FE3FF", "#E9FDFF", "#5CCBF0", "#A6EEFF"]}], 2000),
    ("Donut", 7, "Donut", ("#FFFFFF", 0.45, 0), donut(), 3000),
    ("Poop", 8, "Poop", ("#FFFFFF", 0.5, 0), poop(), 5000),
    ("RewardSkin1", 1000, "Star", ("#FFFFFF", 0.8, 0),
     [{"kind": "extrude", "outline": star_outline(), "depth": 0.16, "color": "#FFC21F", "rotation": [90, 0, 0]}],
     20000),
    ("RewardSkin2", 1001, "Heart", ("#FFFFFF", 0.7, 0),
     [{"kind": "extrude", "outline": heart_outline(), "depth": 0.16, "color": "#FF2F4E", "rotation": [90, 0, 0]}],
     30000),
    ("RewardSkin3", 1002, "Planet", ("#FFFFFF", 0.5, 0), planet(), 40000),
    ("ColaA", 5000, "Classic Cola", ("#FFFFFF", 0.85, 0), bottle("#4A2413", "#E8202A", "#E8202A", "#FFFFFF"), 0),
    ("ColaB", 5001, "Lemon-Lime", ("#FFFFFF", 0.85, 0), bottle("#2E9E4F", "#D8FF3F", "#FFE53F", "#1E7A38"), 1500),
    ("ColaC", 5002, "Orange", ("#FFFFFF", 0.85, 0), bottle("#FF8A1F", "#FFFFFF", "#FF5A1F", "#FF8A1F"), 3000),
    ("ColaD", 5003, "Golden Cola", ("#FFFFFF", 0.95, 0), bottle("#E3B23C", "#2B1B4D", "#2B1B4D", "#FFD95A"), 50000),
]

PAGES = {
    "DidoziSkinSelect": ["Default", "ColorA", "ColorB", "ColorC", "ColorD", "Mirror", "Diamond", "Donut", "Poop"],
    "DidoziRewardSkinSelect": ["RewardSkin1", "RewardSkin2", "RewardSkin3"],
    "ColaSkinSelect": ["ColaA", "ColaB", "ColaC"],
    "ColaRewardSkinSelect": ["ColaD"],
    # The progression reward unlocks the reward page, then the reward bottle page, in order.
    "UnlockSkinSelect": ["RewardSkin1", "RewardSkin2", "RewardSkin3", "ColaD"],
}


def is_cola(value):
    return value > 4999


# --- the same shapes in Python, for the pictures ----------------------------------------------


def v_add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def v_sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def v_cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def v_dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def v_norm(a):
    n = math.sqrt(v_dot(a, a)) or 1.0
    return [a[0] / n, a[1] / n, a[2] / n]


def rot_euler(e):
    # Z, then X, then Y, degrees.
    x, y, z = (math.radians(c) for c in e)

    def apply(p):
        px, py, pz = p
        px, py = px * math.cos(z) - py * math.sin(z), px * math.sin(z) + py * math.cos(z)
        py, pz = py * math.cos(x) - pz * math.sin(x), py * math.sin(x) + pz * math.cos(x)
        px, pz = px * math.cos(y) + pz * math.sin(y), -px * math.sin(y) + pz * math.cos(y)
        return [px, py, pz]
    return apply


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def ring_points(segments, y, r):
    return [[math.cos(2 * math.pi * j / segments) * r, y, math.sin(2 * math.pi * j / segments) * r]
            for j in range(segments)]


def part_triangles(part):
    """Triangles of one part as lists of three points, before placement."""
    kind = part["kind"]
    tris = []
    if kind == "lathe":
        prof = part["profile"]
        seg = part.get("segments", 24)
        rings = [ring_points(seg, y, r) for r, y in prof]
        for i in range(len(prof) - 1):
            a, b = rings[i], rings[i + 1]
            for j in range(seg):
                k = (j + 1) % seg
                tris.append([a[j], a[k], b[k]])
                tris.append([a[j], b[k], b[j]])
    elif kind == "torus":
        R, r = part.get("radius", 0.35), part.get("tube", 0.15)
        seg, sides = part.get("segments", 32), part.get("sides", 12)

        def p(i, j):
            a, t = 2 * math.pi * i / seg, 2 * math.pi * j / sides
            d = [math.cos(a), 0, math.sin(a)]
            return [d[0] * (R + r * math.cos(t)), r * math.sin(t), d[2] * (R + r * math.cos(t))]
        for i in range(seg):
            for j in range(sides):
                tris.append([p(i, j), p(i, j + 1), p(i + 1, j + 1)])
                tris.append([p(i, j), p(i + 1, j + 1), p(i + 1, j)])
    elif kind == "sphere":
        lon, lat = part.get("segments", 24), part.get("rings", 16)

        def p(i, j):
            th, ph = math.pi * i / lat, 2 * math.pi * j / lon
            return [0.5 * math.sin(th) * math.cos(ph), 0.5 * math.cos(th), 0.5 * math.sin(th) * math.sin(ph)]
        for i in range(lat):
            for j in range(lon):
                tris.append([p(i, j), p(i, j + 1), p(i + 1, j + 1)])
                tris.append([p(i, j), p(i + 1, j + 1), p(i + 1, j)])
    elif kind == "extrude":
        out, hz = part["outline"], part.get("depth", 0.2) / 2
        n = len(out)
        for s in (-hz, hz):
            for i in range(n):
                q = out[(i + 1) % n]
                tris.append([[0, 0, s], [out[i][0], out[i][1], s], [q[0], q[1], s]])
        for i in range(n):
            p0, q = out[i], out[(i + 1) % n]
            tris.append([[p0[0], p0[1], -hz], [q[0], q[1], -hz], [q[0], q[1], hz]])
            tris.append([[p0[0], p0[1], -hz], [q[0], q[1], hz], [p0[0], p0[1], hz]])
    return tris


def shape_triangles(parts):
    """(corners, colour) of every triangle of a shape, placed."""
    out = []
    for part in parts:
        rot = rot_euler(part.get("rotation", [0, 0, 0]))
        sc = part.get("scale", [1, 1, 1])
        if not isinstance(sc, list):
            sc = [sc, sc, sc]
        pos = part.get("position", [0, 0, 0])
        palette = part.get("palette")
        base = hex_rgb(part.get("color", "#FFFFFF"))
        tris = part_triangles(part)
        for f, tri in enumerate(tris):
            placed = [v_add(pos, rot([c[0] * sc[0], c[1] * sc[1], c[2] * sc[2]])) for c in tri]
            color = hex_rgb(palette[(f * 7 + f // 5) % len(palette)]) if palette else base
            out.append((placed, color, bool(part.get("facets"))))
    return out


def render(parts, size, view, smooth, alpha_material=1.0, tint=None):
    """The shape drawn with flat-lit triangles back to front, anti-aliased by drawing larger."""
    ss = 3
    w = size * ss
    img = Image.new("RGBA", (w, w), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    yaw, pitch = view
    # Tipped towards the camera, so the view is from above.
    turn, tilt = rot_euler([0, yaw, 0]), rot_euler([-pitch, 0, 0])
    # Lit in the camera's space, which looks along +z: the light from the upper left, in front.
    light = v_norm([-0.45, 0.75, -0.5])
    half = v_norm(v_add(light, [0, 0, -1]))
    tris = []
    for corners, color, _ in shape_triangles(parts):
        cam = [tilt(turn(c)) for c in corners]
        normal = v_cross(v_sub(cam[1], cam[0]), v_sub(cam[2], cam[0]))
        if v_dot(normal, normal) < 1e-14:
            continue
        tris.append((cam, v_norm(normal), color))
    xs = [p[0] for t in tris for p in t[0]]
    ys = [p[1] for t in tris for p in t[0]]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    extent = max(max(xs) - min(xs), max(ys) - min(ys)) or 1.0
    scale = w * 0.86 / extent
    # Far to near, so the near faces paint over the far ones.
    tris.sort(key=lambda t: -(t[0][0][2] + t[0][1][2] + t[0][2][2]))
    for cam, n, color in tris:
        if n[2] > 0:
            n = [-n[0], -n[1], -n[2]]
        d = max(v_dot(n, light), 0.0)
        diffuse = 0.5 + 0.6 * d
        spec = max(v_dot(n, half), 0.0) ** (8 + 80 * smooth) * smooth * 0.8
        rgb = [min(1.0, c * diffuse + spec) for c in color]
        if tint:
            rgb = tint(rgb)
        poly = [((p[0] - cx) * scale + w / 2, w / 2 - (p[1] - cy) * scale) for p in cam]
        draw.polygon(poly, fill=tuple(int(c * 255) for c in rgb) + (int(255 * alpha_material),))
    return img.resize((size, size), Image.LANCZOS)


def rounded_button(size, top, bottom, border):
    ss = 3
    w = size * ss
    img = Image.new("RGBA", (w, w), (0, 0, 0, 0))
    mask = Image.new("L", (w, w), 0)
    ImageDraw.Draw(mask).rounded_rectangle([6 * ss, 6 * ss, w - 6 * ss, w - 6 * ss], radius=34 * ss, fill=255)
    grad = Image.new("RGBA", (w, w))
    gd = ImageDraw.Draw(grad)
    for y in range(w):
        t = y / (w - 1)
        gd.line([(0, y), (w, y)], fill=tuple(int((top[i] * (1 - t) + bottom[i] * t) * 255) for i in range(3)) + (255,))
    img.paste(grad, (0, 0), mask)
    ImageDraw.Draw(img).rounded_rectangle([6 * ss, 6 * ss, w - 6 * ss, w - 6 * ss], radius=34 * ss,
                                          outline=tuple(int(c * 255) for c in border) + (255,), width=5 * ss)
    return img.resize((size, size), Image.LANCZOS)


def grey(rgb):
    g = 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]
    return [c * 0.45 + g * 0.55 for c in rgb]


def write_pictures(name, value, parts, smooth, alpha):
    size = 256
    view = (15, 12) if is_cola(value) else (20, 16) if name == "Poop" else (20, 35)
    model = render(parts, 200, view, smooth, alpha)
    model_grey = render(parts, 200, view, smooth, alpha, tint=grey)
    shadow = Image.new("RGBA", model.size, (0, 0, 0, 0))
    shadow.putalpha(model.getchannel("A").point(lambda a: int(a * 0.35)))
    shadow = shadow.filter(ImageFilter.GaussianBlur(5))

    def on_button(background, picture):
        img = background.copy()
        img.alpha_composite(shadow, (28 + 4, 24 + 8))
        img.alpha_composite(picture, (28, 24))
        return img

    on = on_button(rounded_button(size, (1.0, 0.97, 0.86), (1.0, 0.84, 0.52), (0.95, 0.62, 0.2)), model)
    off = on_button(rounded_button(size, (0.78, 0.82, 0.9), (0.56, 0.61, 0.72), (0.42, 0.47, 0.58)), model_grey)
    # The progression panel fills the picture from its bottom edge by the percentage: both are
    # cut to the skin's own outline, so that 25 % fills the lowest quarter of the skin itself.
    sil = Image.new("RGBA", model.size, (18, 18, 24, 255))
    sil.putalpha(model.getchannel("A").point(lambda a: 255 if a > 40 else int(a * 6)))
    box = sil.getchannel("A").getbbox()
    black = sil.crop(box)
    plain = model.crop(box)
    for suffix, img in (("On", on), ("Off", off), ("Black", black), ("OffNoButton", plain)):
        img.save(os.path.join(ART, f"Skin{name}{suffix}.png"), optimize=True)


# --- content ----------------------------------------------------------------------------------


def write(path, doc, indent=1):
    with open(path, "w") as f:
        json.dump(doc, f, indent=indent)
        f.write("\n")

# --- the shop and the progression panel in the game scene --------------------------------------
SCENE = os.path.join(ROOT, "scenes", "Game.scene.json")
UI = 5


def xy(x, y):
    return {"x": x, "y": y}


def rgba(h, a=1.0):
    r, g, b = hex_rgb(h)
    return {"r": r, "g": g, "b": b, "a": a}


def rect(amin=(0.5, 0.5), amax=None, size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "anchorMin": xy(*amin), "anchorMax": xy(*amax), "pivot": xy(*pivot),
            "sizeDelta": xy(*size), "anchoredPosition": xy(*pos)}


def image(sprite=None, color="#FFFFFF", alpha=1.0, raycast=True, **extra):
    c = {"type": "Image", "color": rgba(color, alpha), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(t, size, color="#FFFFFF", align=514):
    return {"type": "TextLabel", "text": t, "fontSize": size, "fontStyle": 1, "alignment": align,
            "color": rgba(color), "raycastTarget": False}


def ui(name, components, children=None, active=True):
    o = {"name": name, "layer": UI}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


# The shop's page at 1080 x 1920 (reference pixels from the top): the title bar with the gold
# counter (on its own canvas above), the 3D preview, the tabs, then three rows of cards that end
# above the banner strip (the bottom 168).
TOP_H = 200
PREVIEW_BOTTOM = 640
CARD = 280
CARD_PITCH = 300
FIRST_CARD_Y = 150 + CARD // 2  # below the preview's bottom edge: the tabs, then the first row
NAVY = "#272C4F"


def frame(colour, width):
    # Four bars around the card: the worn skin's highlight.
    return [ui("Top", [rect((0, 1), (1, 1), size=(2 * width, width), pos=(0, width / 2)), image(color=colour, raycast=False)]),
            ui("Bottom", [rect((0, 0), (1, 0), size=(2 * width, width), pos=(0, -width / 2)), image(color=colour, raycast=False)]),
            ui("Left", [rect((0, 0), (0, 1), size=(width, 0), pos=(-width / 2, 0)), image(color=colour, raycast=False)]),
            ui("Right", [rect((1, 0), (1, 1), size=(width, 0), pos=(width / 2, 0)), image(color=colour, raycast=False)])]


def pill(name, colour, label, size=(236, 62), font=34, active=True):
    return ui(name, [rect((0.5, 0), size=size, pos=(0, 26)), image("Pill", colour, raycast=False)],
              [ui("Label", [rect(amin=(0, 0), amax=(1, 1)), text(label, font)])], active=active)


def skin_button(page, reward):
    # The page's first child: copied once per skin of the page's layout. Each card says what a
    # press does: its price (or AD), "TAP TO WEAR" once owned, "WORN" with a frame when worn.
    base = f"Shop/Panel/Pages/{page}/SkinButton"
    children = [ui("Name", [rect((0.5, 1), size=(260, 50), pos=(0, -30)), text("", 32, "#5A3A1A")]),
                pill("Wear", NAVY, "TAP TO WEAR", font=30, active=False),
                ui("Equipped", [rect(amin=(0, 0), amax=(1, 1)), image(alpha=0.0, raycast=False)], frame("#1FA84A", 12) + [
                    pill("Worn", "#137A33", "WORN"),
                    ui("Badge", [rect((1, 1), size=(84, 84), pos=(-30, -30)), image("Circle", "#137A33", raycast=False)], [
                        ui("Check", [rect(size=(56, 56)), image("Check", raycast=False)])])], active=False)]
    handler = {"type": "ShopButtonHandler", "button": base, "buttonImage": base, "buttonText": base + "/Name",
               "equipImage": base + "/Equipped", "wearImage": base + "/Wear"}
    if reward:
        # The badge goes with the skin's price: an owned reward skin shows neither.
        handler["priceImage"] = base + "/Ad"
        children.append(ui("Ad", [rect((0.5, 0), size=(180, 62), pos=(0, 26)), image("Pill", "#5B32D6", raycast=False)], [
            ui("Play", [rect((0, 0.5), size=(36, 36), pos=(34, 0)), image("Play", raycast=False)]),
            ui("Label", [rect(amin=(0, 0), amax=(1, 1), pos=(18, 0)), text("AD", 36)])]))
    else:
        children.append(ui("Price", [rect((0.5, 0), size=(236, 62), pos=(0, 26)), image("Pill", "#1F7F33", raycast=False)],
                           [ui("Label", [rect(size=(236, 62)), text("", 36)])]))
        handler.update({"priceImage": base + "/Price", "priceText": base + "/Price/Label"})
    return ui("SkinButton", [rect((0.5, 1), size=(CARD, CARD), pos=(0, -FIRST_CARD_Y)), image(),
                             {"type": "Button"}, handler], children, active=False)


PAGE_NAMES = [("Didozi", 0, "CANDY"), ("Reward", 1, "SPECIAL"), ("Cola", 2, "BOTTLE"), ("RewardCola", 3, "GOLDEN")]
# How the skins of a reward page are won, below its cards (it may show none yet).
REWARD_HINTS = {"Reward": "special candies", "RewardCola": "the golden bottle"}


def reward_hint(page):
    return ui("Hint", [rect((0.5, 1), size=(960, 220), pos=(0, -FIRST_CARD_Y - 2 * CARD_PITCH + 40)),
                       image("RoundedRect", "#1B1F3B", raycast=False, imageType=1)], [
        ui("Lock", [rect((0, 0.5), size=(90, 90), pos=(80, 0)), image("Lock", "#FFD54A", raycast=False)]),
        ui("Title", [rect(amin=(0, 0.5), amax=(1, 1), size=(-180, 0), pos=(70, -6)),
                     text(f"WIN STAGES TO UNLOCK {REWARD_HINTS[page].upper()}", 34, "#FFD54A")]),
        ui("Body", [rect(amin=(0, 0), amax=(1, 0.5), size=(-180, 0), pos=(70, 8)),
                    text("Each won stage fills the NEW SKIN picture; when it is full, an ad makes it yours", 28)])])


def shop_object():
    pages = [ui(name, [rect((0, 0), (1, 1)), {"type": "SkinSelection", "skinGroupType": group, "columns": 3,
                                               "spacing": CARD_PITCH - CARD}],
                [skin_button(name, group in (1, 3))] + ([reward_hint(name)] if name in REWARD_HINTS else []),
                active=False) for name, group, _ in PAGE_NAMES]
    top = 1 - TOP_H / 1920
    below = 1 - PREVIEW_BOTTOM / 1920
    tabs = [ui(f"Tab{name}", [rect((0.5, below), size=(240, 90), pos=(-390 + 260 * i, -70)), image("Pill", "#AEB8D8"),
                              {"type": "Button"}], [ui("Label", [rect(size=(240, 90)), text(label, 36, NAVY)])])
            for i, (name, _, label) in enumerate(PAGE_NAMES)]
    preview_camera = {
        "name": "PreviewCamera", "position": {"x": 0, "y": -199.4, "z": -3.6}, "rotation": {"x": 4, "y": 0, "z": 0},
        "components": [{"type": "Camera", "fieldOfView": 30, "nearClipPlane": 0.3, "farClipPlane": 20,
                        "clearFlags": 2, "backgroundColor": rgba("#3C4478"), "cullingMask": 1 << UI, "depth": 5,
                        # Exactly the band between the title bar and the cards' panel.
                        "rect": {"x": 0, "y": round(below, 4), "z": 1, "w": round(top - below, 4)}}]}
    preview = {"name": "Preview", "layer": UI, "position": {"x": 0, "y": -200.2, "z": 0},
               "components": [{"type": "SelfRotate", "speed": 45, "rotation": {"x": 0, "y": 1, "z": 0}}]}
    panel = ui("Panel", [rect((0, 0), (1, 1))], [
        # Catches every tap on the open shop, so none of them starts the stage or reaches what
        # lies beneath. The preview's band shows the preview camera's picture; the bars above
        # and below it are opaque, so nothing of the stage shows through.
        ui("Blocker", [rect((0, 0), (1, 1)), image(color="#000000", alpha=0.0)]),
        ui("Top", [rect((0, top), (1, 1)), image(color=NAVY)],
           [ui("Title", [rect((0, 0.5), size=(300, 120), pos=(190, 0)), text("SHOP", 80, "#FFD54A")])]),
        ui("Bottom", [rect((0, 0), (1, below)), image(color=NAVY)]),
        *tabs,
        ui("Pages", [rect((0, 0), (1, below))], pages),
        ui("Close", [rect((1, 1), size=(130, 130), pos=(-90, -TOP_H / 2)), image("Circle", "#E0344B"), {"type": "Button"}],
           [ui("Cross", [rect(size=(70, 70)), image("Cross", raycast=False)])]),
        preview_camera, preview,
    ], active=False)
    entry = ui("ShopButton", [rect((0, 1), size=(170, 170), pos=(120, -120)), image("Circle", "#FFFFFF"),
                              {"type": "Button"}], [
        ui("Icon", [rect(size=(130, 130)), image("SkinDefaultOn", raycast=False)]),
        # On a plate of its own, so that it reads on every sky.
        ui("Plate", [rect((0.5, 0), size=(150, 56), pos=(0, -16)), image("Pill", "#FFFFFF", raycast=False)],
           [ui("Label", [rect(amin=(0, 0), amax=(1, 1)), text("SHOP", 38, NAVY)])]),
        ui("ExclamationMark", [rect((1, 1), size=(64, 64), pos=(-14, -14)), image("Circle", "#D0142C", raycast=False)],
           [ui("Mark", [rect(size=(64, 64)), text("!", 48)])], active=False)])
    return ui("Shop", [
        rect(), {"type": "Canvas", "sortingOrder": 5}, {"type": "CanvasScaler", "screenMatchMode": 1},
        {"type": "ShopHandler", "skinDefinition": "SkinDefinition", "unlockSkinSelect": "UnlockSkinSelect",
         "skinSelect": "DidoziSkinSelect", "rewardSkinSelect": "DidoziRewardSkinSelect",
         "colaSkinSelect": "ColaSkinSelect", "colaRewardSkinSelect": "ColaRewardSkinSelect",
         "exclamationMark": "Shop/ShopButton/ExclamationMark", "threeDDidoziParent": "Shop/Panel/Preview",
         "normalSkinContent": "Shop/Panel/Pages/Didozi", "rewardSkinContent": "Shop/Panel/Pages/Reward",
         "colaSkinContent": "Shop/Panel/Pages/Cola", "colaRewardSkinContent": "Shop/Panel/Pages/RewardCola"},
        {"type": "ShopWindow", "entryButton": "Shop/ShopButton", "entryIcon": "Shop/ShopButton/Icon",
         "closeButton": "Shop/Panel/Close", "panel": "Shop/Panel",
         "tabs": [f"Shop/Panel/Tab{n}" for n, _, _ in PAGE_NAMES],
         "pages": [f"Shop/Panel/Pages/{n}" for n, _, _ in PAGE_NAMES],
         # The HUD and the debug panels: not drawn and not tapped while the shop is open.
         "coveredCanvases": ["UI", "AdDebug", "InPlay"]}], [entry, panel])


# Canvas units at the bottom of a panel with buttons kept free for the banner ad (its strip is 168).
BANNER_RESERVE = 170


def progression_children():
    base = "UI/ProgressionPanel"
    # The panel opens while the player may still be tapping to hop or to collect (the lower half of
    # the screen): its buttons sit under the title in the upper half, the picture below them.
    picture = -190
    return [
        # Over the whole screen; the result screen beneath has gone (the UI handler hides it).
        ui("Dim", [rect((0, 0), (1, 1)), image(color="#101430", alpha=0.86)]),
        ui("Title", [rect((0.5, 0.5), size=(900, 140), pos=(0, 520)), text("NEW SKIN", 96, "#FFD54A")]),
        ui("Halo", [rect((0.5, 0.5), size=(760, 760), pos=(0, picture)), image("SoftCircle", "#FFE27A", alpha=0.55,
                                                                         raycast=False)], active=False),
        ui("Silhouette", [rect((0.5, 0.5), size=(620, 620), pos=(0, picture)), image(raycast=False, preserveAspect=True)]),
        ui("Overlay", [rect((0.5, 0.5), size=(620, 620), pos=(0, picture)),
                       image(raycast=False, imageType=3, fillMethod=1, fillOrigin=0, fillAmount=0, preserveAspect=True)]),
        ui("Percentage", [rect((0.5, 0.5), size=(600, 150), pos=(0, picture - 400)), text("0%", 110)]),
        # A rewarded ad gives the skin: the button wears the ad's play icon beside its words.
        ui("GetButton", [rect((0.5, 0.5), size=(560, 150), pos=(0, 330)), image("Pill", "#137A33"), {"type": "Button"}],
           [ui("Ad", [rect((0, 0.5), size=(104, 104), pos=(80, 0)), image("Circle", "#FFFFFF", raycast=False)],
               [ui("Play", [rect(size=(54, 54), pos=(5, 0)), image("Play", "#137A33", raycast=False)])]),
            ui("Label", [rect(amin=(0, 0), amax=(1, 1), pos=(50, 0)), text("GET IT", 64)])], active=False),
        ui("NoButton", [rect((0.5, 0.5), size=(380, 100), pos=(0, 185)), image("Pill", "#4A5578"), {"type": "Button"}],
           [ui("Label", [rect(size=(380, 100)), text("NO, THANKS", 40)])], active=False),
    ], {"type": "SilhouetteHandler", "increaseByZeroToOne": 0.25, "duration": 0.25,
        "silhouetteImage": base + "/Silhouette", "overlayImage": base + "/Overlay", "getButton": base + "/GetButton",
        "noButton": base + "/NoButton", "haloEffect": base + "/Halo", "titleText": base + "/Title",
        "percentageText": base + "/Percentage"}


def write_scene():
    with open(SCENE) as f:
        scene = json.load(f)
    roots = scene["objects"]
    for i, o in enumerate(roots):
        if o["name"] == "Shop":
            roots[i] = shop_object()
        if o["name"] == "UI":
            for child in o.get("children", []):
                if child["name"] == "ProgressionPanel":
                    kids, handler = progression_children()
                    child["children"] = kids
                    child["components"] = [c for c in child["components"]
                                           if c["type"] not in ("SilhouetteHandler", "SafeArea")]
                    child["components"] += [{"type": "SafeArea", "bannerReserve": BANNER_RESERVE}, handler]
    with open(SCENE, "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")



def main():
    for d in (TEMPLATES, DATA, ART):
        os.makedirs(d, exist_ok=True)
    infos = []
    for name, value, display, (color, smooth, mode), parts, price in SKINS:
        write(os.path.join(DATA, f"Skin{name}Shape.mesh.json"), {"parts": parts}, indent=None)
        write(os.path.join(DATA, f"Skin{name}.asset.json"),
              {"type": "Material", "shader": "Lit", "colors": {"_BaseColor": color},
               "floats": {"_Smoothness": smooth}, "mode": mode, "renderQueue": -1})
        # One object: the player's controller copies it, and a minion or a coin takes its
        # mesh and material.
        write(os.path.join(TEMPLATES, f"Skin_{name}.template.json"),
              {"name": f"Skin_{name}", "layer": PLAYER, "components": [
                  {"type": "MeshRenderer", "mesh": f"Skin{name}Shape", "material": f"Skin{name}"}]})
        alpha = int(color[7:9], 16) / 255.0 if len(color) == 9 else 1.0
        write_pictures(name, value, parts, smooth, alpha)
        infos.append({"skinType": name, "skin": f"Skin_{name}", "price": price, "name": display,
                      "spriteOn": f"Skin{name}On", "spriteOff": f"Skin{name}Off", "spriteBlack": f"Skin{name}Black",
                      "spriteOffNoButton": f"Skin{name}OffNoButton"})
    write(os.path.join(DATA, "SkinDefinition.asset.json"),
          {"type": "SkinDefinition", "fields": {"skinInfoList": infos}})
    for key, types in PAGES.items():
        write(os.path.join(DATA, f"{key}.asset.json"), {"type": "SkinSelect", "fields": {"skinTypeList": types}})
    write_scene()


if __name__ == "__main__":
    main()
