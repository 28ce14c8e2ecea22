#!/usr/bin/env python3
"""Writes the finish of a stage: the cola bottle with its mouth, funnel and burst body, the bubbles,
the column of reward panels (Stage_Finish, a child of every stage's goal), their materials, and the
camera rig's goal animation. Run from anywhere:
    python3 tools/gen_finish_content.py [--out FOLDER]
"""
import json
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_stage_content import content_root, mesh, obj, v  # noqa: E402  one set of scene-object builders
from gen_skin_content import BOTTLE_PROFILE, SKINS, image, rect, text, ui  # noqa: E402  and one set of UI builders

ROOT = content_root()
TEMPLATES = os.path.join(ROOT, "templates")
DATA = os.path.join(ROOT, "data")
ANIMATIONS = os.path.join(ROOT, "animations")
ART = os.path.join(ROOT, "art", "finish")
SCENE = os.path.join(ROOT, "scenes", "Game.scene.json")

FUNNEL, TRIGGER = 16, 15
# Along the goal (its line at z 0): the reward floors reach z 31, the bottle stands beyond them.
BOTTLE_Z = 37.0
# The ground the bottle stands on, as deep as the stage's fall-out.
GROUND_Y = -5.0
PANEL_COUNT, PANEL_HEIGHT, PANEL_BOTTOM = 12, 10.0, 6.0
# Each bottle skin's cola (the colour of its body, tools/gen_skin_content.py), by skin value.
COLA_COLORS = [(value, parts[0]["color"]) for name, value, _, _, parts, _ in SKINS if name.startswith("Cola")]


def color(hex_):
    r, g, b = (int(hex_[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    a = int(hex_[7:9], 16) / 255.0 if len(hex_) > 7 else 1.0
    return {"r": r, "g": g, "b": b, "a": a}


def label(text, size, hex_="#FFFFFF"):
    return {"type": "TextLabel", "text": text, "fontSize": size, "fontStyle": 1, "alignment": 514,
            "color": color(hex_)}


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


MATERIALS = {
    # (colour, smoothness, mode: 0 opaque, 2 fade)
    "FinishFunnel": ("#FFFFFF", 0.7, 0),
    "FinishBurst": ("#FFF8EE", 0.3, 0),
    "FinishGround": ("#3A3F5C", 0.1, 0),
    "FinishPanelGrey": ("#8A8A8A", 0.2, 0),
}
PANEL_COLORS = ["#6C8CFF", "#5FA8FF", "#4FC3F7", "#4DD0B4", "#7BD85A", "#C6DC45", "#FFD23F", "#FFA53F",
                "#FF7043", "#FF4081", "#E040FB", "#FFFFFF"]
for i, c in enumerate(PANEL_COLORS):
    MATERIALS[f"FinishPanel{i + 1}"] = (c, 0.3, 0)


def write_materials():
    for key, (c, smooth, mode) in MATERIALS.items():
        write(os.path.join(DATA, key + ".asset.json"),
              {"type": "Material", "shader": "Lit", "colors": {"_BaseColor": c},
               "floats": {"_Smoothness": smooth}, "mode": mode, "renderQueue": -1})
    # The glass over the bottle skin: clear but for its sheen and the cola's bubbles, which the
    # swell turns through the fizz frames.
    write(os.path.join(DATA, "FinishColaGlass.asset.json"),
          {"type": "Material", "shader": "Lit", "colors": {"_BaseColor": "#FFFFFF"},
           "floats": {"_Smoothness": 0.95}, "textures": [{"name": "_BaseMap", "texture": FIZZ_FRAMES[0]}],
           "mode": 2, "renderQueue": -1})


# --- the bottle's shapes and the cola's fizz frames -----------------------------------------------
FIZZ_FRAMES = [f"ColaFizz{i + 1}" for i in range(4)]


def write_shapes():
    # The glass a little outside the skin's body and label, from the foot to the lip.
    glass = [[round(r * 1.035, 4), y] for r, y in BOTTLE_PROFILE if r > 0]
    glass = [[0, glass[0][1]]] + glass + [[0, glass[-1][1]]]
    write(os.path.join(DATA, "FinishColaGlassShape.mesh.json"),
          {"parts": [{"kind": "lathe", "profile": glass, "segments": 32, "color": "#FFFFFF"}]})
    # A kitchen funnel: the spout in the bottle's mouth, the cone opening above it, a rolled rim;
    # its inner face is the same lathe turned back down.
    funnel = [[0, 0], [0.16, 0], [0.2, 0.45], [1.0, 1.0], [1.04, 1.04], [1.0, 1.08], [0.92, 1.02],
              [0.14, 0.5], [0.1, 0.1], [0, 0.1]]
    write(os.path.join(DATA, "FinishFunnelShape.mesh.json"),
          {"parts": [{"kind": "lathe", "profile": funnel, "segments": 32, "color": "#F2F4F7"},
                     {"kind": "lathe", "profile": [[1.045, 1.0], [1.06, 1.04], [1.045, 1.08]], "segments": 32,
                      "color": "#E8202A"}]})


def write_fizz_frames():
    """Bubbles rising in the cola, more of them in each frame, over a clear glass with a sheen."""
    size, k = 256, 2
    rng = random.Random(7)
    bubbles = [(rng.random(), rng.random(), rng.uniform(2.5, 7.0)) for _ in range(90)]
    for i, key in enumerate(FIZZ_FRAMES):
        img = Image.new("RGBA", (size * k, size * k), (255, 255, 255, 0))
        d = ImageDraw.Draw(img)
        # The sheen: two soft vertical bands where the light catches the glass.
        for x0, w, a in ((0.18, 0.05, 70), (0.27, 0.015, 110), (0.7, 0.02, 40)):
            d.rectangle([x0 * size * k, 0, (x0 + w) * size * k, size * k], fill=(255, 255, 255, a))
        count = (12, 30, 55, 90)[i]
        for bx, by, r in bubbles[:count]:
            # Each frame lifts every bubble a little; they wrap round at the top.
            y = (by - 0.06 * i) % 1.0
            cx, cy, rr = bx * size * k, y * size * k, r * k
            d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], outline=(255, 255, 255, 200), width=k,
                      fill=(255, 255, 255, 60))
            d.ellipse([cx - rr * 0.5, cy - rr * 0.6, cx - rr * 0.1, cy - rr * 0.2], fill=(255, 255, 255, 230))
        img = img.filter(ImageFilter.GaussianBlur(0.6 * k)).resize((size, size), Image.LANCZOS)
        img.save(os.path.join(ART, key + ".png"), optimize=True)


def bottle():
    """The bottle on its ground, its height set by the stage's fall-out at start (ColaDidozi)."""
    root = "Stage_Finish/Bottle"
    body_h = 6.0
    scale = v(5.4, body_h, 5.4)
    # One look per bottle skin (the shapes and materials of tools/gen_skin_content.py, scaled up
    # to the bottle); the switcher shows the equipped one whenever it is switched on. The glass
    # over them carries the cola's fizz, whatever the skin.
    looks = [obj("Skin_" + name, position=v(0, 0, 0), scale=scale, active=(value == 5000), components=[
        {"type": "SkinSet", "skinType": value}, mesh("Skin" + name + "Shape", "Skin" + name)])
        for name, value in (("ColaA", 5000), ("ColaB", 5001), ("ColaC", 5002), ("ColaD", 5003))]
    shape = [obj("Skins", components=[{"type": "OnEnableSkinSelect", "skinGroupType": 2}], children=looks)]
    glass = obj("Glass", scale=scale, components=[mesh("FinishColaGlassShape", "FinishColaGlass")])
    scaler = obj("Scaler", children=shape + [glass,
        obj("Swell", components=[{"type": "BottleHandler", "expandToScale": v(1.15, 1.1, 1.15),
                                  "shrinkToScale": v(1, 1, 1), "colaRenderer": root + "/Cola/Scaler/Glass",
                                  "colaTextureList": FIZZ_FRAMES}]),
    ])
    mouth_y = body_h * BOTTLE_PROFILE[-1][1]
    funnel = obj("Funnel", FUNNEL, position=v(0, mouth_y - 0.3, 0), scale=v(1.5, 2.0, 1.5), components=[
        mesh("FinishFunnelShape", "FinishFunnel"), {"type": "MeshCollider", "convex": True}])
    target = obj("MoveToArea", position=v(0, mouth_y + 2.2, 0))
    # The eruption: a ball of white foam at its head throwing off foam, a column of cola left
    # hanging behind it as it climbs and drops of cola splashing off; the cola takes the worn
    # bottle skin's colour (ColaFountain), the foam stays white.
    def particles(name, **fields):
        base = {"type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": True, "shapeType": 0,
                "simulationSpace": 1, "colorOverLifetimeStart": color("#FFFFFFFF"),
                "colorOverLifetimeEnd": color("#FFFFFF00")}
        base.update(fields)
        return obj(name, components=[base])
    foam = particles("Foam", startLifetime=0.5, startLifetimeMax=0.9, startSpeed=0.5, startSpeedMax=2.5,
                     startSize=1.0, startSizeMax=1.9, startColor=color("#FFFFFF"), startColorMax=color("#F4EAD8"),
                     rateOverTime=160, burstCount=40, shapeRadius=0.7, gravityModifier=0.05, maxParticles=300,
                     sizeOverLifetimeStart=1, sizeOverLifetimeEnd=1.8)
    column = particles("Column", startLifetime=1.2, startLifetimeMax=1.8, startSpeed=0.2, startSpeedMax=1.0,
                       startSize=1.2, startSizeMax=1.8, startColor=color(COLA_COLORS[0][1]), rateOverTime=240,
                       burstCount=20, shapeRadius=0.5, gravityModifier=0.02, maxParticles=700,
                       sizeOverLifetimeStart=1, sizeOverLifetimeEnd=1.2, colorOverLifetimeEnd=color("#FFFFFF40"))
    drops = particles("Drops", startLifetime=0.9, startLifetimeMax=1.5, startSpeed=4, startSpeedMax=9,
                      startSize=0.25, startSizeMax=0.55, startColor=color(COLA_COLORS[0][1]), rateOverTime=90,
                      burstCount=30, shapeRadius=0.6, gravityModifier=1.2, maxParticles=300)
    burst_path = root + "/Cola/Burst"
    burst = obj("Burst", position=v(0, mouth_y, 0), active=False, scale=v(2.2, 2.2, 2.2), components=[
        mesh("Sphere", "FinishBurst"),
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
        {"type": "Rigidbody", "mass": 10, "drag": 0, "useGravity": False},
        {"type": "AddGravity", "enabled": False, "addedWeight": 0.1},
        {"type": "ColaFountain", "liquid": [burst_path + "/Column", burst_path + "/Drops"],
         "colors": [{"skinType": value, "color": color(c)} for value, c in COLA_COLORS]}],
        children=[column, drops, foam])
    # Foam welling out of the mouth while the bottle swells and erupts.
    bubbles = obj("Bubbles", position=v(0, mouth_y + 1.6, 0), rotation=v(-90, 0, 0), active=False, components=[{
        "type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": True, "startLifetime": 1.0,
        "startLifetimeMax": 1.6, "startSpeed": 4, "startSpeedMax": 9, "startSize": 0.6, "startSizeMax": 1.2,
        "startColor": color("#FFFFFF"), "startColorMax": color("#F1E4CC"), "rateOverTime": 70, "burstCount": 0,
        "shapeType": 4, "shapeRadius": 0.4, "shapeAngle": 20, "gravityModifier": 0.8, "simulationSpace": 1,
        "sizeOverLifetimeStart": 0.7, "sizeOverLifetimeEnd": 1.5, "colorOverLifetimeStart": color("#FFFFFFFF"),
        "colorOverLifetimeEnd": color("#FFFFFF00")}])
    return obj("Bottle", position=v(0, GROUND_Y, BOTTLE_Z), children=[
        obj("Cola", components=[{"type": "ColaDidozi", "moveToArea": root + "/Cola/MoveToArea",
                                 "funnel": root + "/Cola/Funnel", "highestBurstRgBody": root + "/Cola/Burst"}],
            children=[scaler, funnel, target, burst, bubbles]),
    ])


def panels():
    items = []
    for i in range(PANEL_COUNT):
        y = PANEL_BOTTOM + PANEL_HEIGHT * i + PANEL_HEIGHT / 2
        items.append(obj(f"Panel{i + 1}", position=v(0, y, 0), scale=v(3.2, PANEL_HEIGHT - 0.4, 0.3),
                         components=[mesh("Cube", f"FinishPanel{i + 1}")]))
    marks = [obj(f"Mark{i + 1}", position=v(0, PANEL_BOTTOM + PANEL_HEIGHT * i + PANEL_HEIGHT / 2, -0.3),
                 components=[label(str(int(PANEL_BOTTOM + PANEL_HEIGHT * (i + 1))), 30)]) for i in range(PANEL_COUNT)]
    return obj("Panels", position=v(-6.5, GROUND_Y, BOTTLE_Z), children=[
        obj("PanelParent", children=items),
        # The marks mean something only while the eruption rises past them.
        obj("Marks", components=[{"type": "AppearDuringGoal"}], children=marks)])


def finish_template():
    write(os.path.join(TEMPLATES, "Stage_Finish.template.json"), obj("Stage_Finish", components=[
        # The eruption grows with the swarm up to about 400 didozi, so a stage that ends with
        # more didozi pays more across the range the stages reach. The score multiplier turns the
        # peak (7 m for a handful of didozi, 124 m at the cap) into the coins the shop's prices
        # expect, now that only the candy's own landing floor multiplies them.
        {"type": "GoalController", "force": 1.25, "scoreMultiplier": 4, "minJumpForce": 100, "maxJumpForce": 600,
         "colaDidozi": "Stage_Finish/Bottle/Cola",
         "bottleHandler": "Stage_Finish/Bottle/Cola/Scaler/Swell", "bubblesTrans": "Stage_Finish/Bottle/Cola/Bubbles"},
        {"type": "PanelController", "panelParent": "Stage_Finish/Panels/PanelParent",
         "monochromeMaterial": "FinishPanelGrey", "markParent": "Stage_Finish/Panels/Marks"},
    ], children=[
        # Gives the bottle its height (the stage's fall-out depth).
        obj("Ground", tag="GameOver", position=v(0, GROUND_Y - 0.5, BOTTLE_Z), scale=v(40, 1, 30),
            components=[mesh("Cube", "FinishGround")]),
        bottle(),
        panels(),
    ]))


def clip(name, length, start, end):
    """The camera's move from one pose to the next: (position, euler) at 0 and at `length`."""
    (p0, e0), (p1, e1) = start, end
    curves = []
    for prop, a, b in (("localPosition", p0, p1), ("localEulerAngles", e0, e1)):
        for axis, i in (("x", 0), ("y", 1), ("z", 2)):
            curves.append({"path": "", "property": f"{prop}.{axis}", "keys": [[0, a[i]], [length, b[i]]]})
    return {"name": name, "length": length, "curves": curves}


def camera_controller():
    # Poses of the camera under the rig, which glides to a fixed depth before the bottle while the
    # first plays (GoalController). The bottle's view is no higher than the cola's lowest peak, so
    # the camera never looks down on an eruption from above. The last looks level across the
    # bottle at the column of panels, a little down: the rig climbs it with the eruption and stops
    # at the peak, which then sits just above the middle of the screen, the cola's column below.
    follow = ((0, 5.5, -8.5), (24, 0, 0))
    overview = ((0, 11, 6), (30, 0, 0))
    bottle_view = ((7, 3, 12), (10, -27, 0))
    column_view = ((10, 2, 4), (4, -31, 0))
    write(os.path.join(ANIMATIONS, "CameraGoal.controller.json"), {
        "parameters": [{"name": "IsCamSecondPos", "type": "Bool"}, {"name": "IsCamRot", "type": "Bool"}],
        "defaultState": "GoalStart",
        "states": [
            {"name": "GoalStart", "clip": "GoalStart",
             "transitions": [{"to": "SecondPos", "conditions": [{"parameter": "IsCamSecondPos", "mode": "If"}]}]},
            {"name": "SecondPos", "clip": "SecondPos",
             "transitions": [{"to": "Rot", "conditions": [{"parameter": "IsCamRot", "mode": "If"}]}]},
            {"name": "Rot", "clip": "Rot"},
        ],
        "clips": [clip("GoalStart", 1.0, follow, overview), clip("SecondPos", 1.0, overview, bottle_view),
                  clip("Rot", 0.8, bottle_view, column_view)],
    })


# --- the roulette on the result screen ---------------------------------------------------------
# Sectors left to right along the swing: (upper bound on the 0-to-1 scale, multiplier, colour).
SECTORS = [(0.2, 2, "#4FC3F7"), (0.4, 3, "#7BD85A"), (0.6, 5, "#FFD23F"), (0.8, 3, "#7BD85A"), (1.0, 2, "#4FC3F7")]
WHEEL_W, WHEEL_H = 820, 410
PANEL = "UI/ResultPanel"


def roulette():
    root = PANEL + "/Roulette"
    # The widest sector first: each one is drawn over the ones that reach further.
    sectors = [ui(f"Sector{i + 1}", [rect(amin=(0, 0), amax=(1, 1)),
                                      image("HalfDisc", c, raycast=False, imageType=3, fillMethod=3,
                                            fillOrigin=0, fillClockwise=True, fillAmount=bound)])
               for i, (bound, _, c) in reversed(list(enumerate(SECTORS)))]
    marks = []
    lower = 0.0
    for i, (bound, m, _) in enumerate(SECTORS):
        # Each multiplier sits in the middle of its sector, at 70 % of the radius.
        a = math.pi * (lower + bound) / 2
        r = 0.7 * WHEEL_H
        marks.append(ui(f"Mark{i + 1}", [rect(amin=(0.5, 0), size=(160, 90), pos=(-math.cos(a) * r, math.sin(a) * r)),
                                         text(f"x{m}", 64, "#2B1B4D")]))
        lower = bound
    wheel = ui("Wheel", [rect(size=(WHEEL_W, WHEEL_H), pos=(0, -40), pivot=(0.5, 0)),
                         {"type": "RadialMultiplierLength", "minigameMultiplierList": [
                             {"image": f"{root}/Wheel/Sector{i + 1}", "value": bound, "multiplication": m}
                             for i, (bound, m, _) in enumerate(SECTORS)]}],
               [ui("Rim", [rect(amin=(0, 0), amax=(1, 1), size=(36, 18), pos=(0, 9)),
                           image("HalfDisc", "#FFFFFF", raycast=False)])] + sectors + marks)
    needle = ui("Needle", [rect(size=(30, 380), pos=(0, -40), pivot=(0.5, 0.04)),
                           image("Pill", "#2B1B4D", raycast=False, imageType=1),
                           {"type": "RouletteStop", "goldTMP": f"{root}/RewardButton/Amount",
                            "claimTMP": f"{root}/RewardButton/Claim"}])
    hub = ui("Hub", [rect(size=(90, 90), pos=(0, -40)), image("Circle", "#2B1B4D", raycast=False)])
    # "CLAIM x5" over the amount it pays, beside the ad icon: a press plays a rewarded ad.
    # Deep orange, so that the white words read at 4.5:1 and more.
    button = ui("RewardButton", [
        rect(size=(660, 190), pos=(0, -200)), image("Pill", "#B84A00", imageType=1),
        {"type": "Button", "onClick": [{"target": f"{root}/Needle", "type": "RouletteStop",
                                        "method": "SelectRewardedButton"}]}], [
        ui("Ad", [rect(amin=(0, 0.5), size=(124, 124), pos=(100, 0)), image("Circle", "#FFFFFF", raycast=False)],
           [ui("Play", [rect(size=(64, 64), pos=(6, 0)), image("Play", "#B84A00", raycast=False)]),
            ui("Tag", [rect(amin=(0.5, 0), size=(84, 44), pos=(0, -6)), image("Pill", "#2B1B4D", raycast=False)],
               [ui("Label", [rect(amin=(0, 0), amax=(1, 1)), text("AD", 28)])])]),
        ui("Claim", [rect(amin=(0, 0.5), amax=(1, 1), pos=(70, -8)), text("CLAIM x2", 64)]),
        ui("Amount", [rect(amin=(0, 0), amax=(1, 0.5), pos=(40, 10)), text("0", 52)]),
        ui("Coin", [rect(amin=(1, 0.5), size=(80, 80), pos=(-70, 0)), image("Coin", raycast=False)]),
    ])
    return ui("Roulette", [rect(size=(WHEEL_W, 760), pos=(0, 0))], [wheel, needle, hub, button])


def write_result_panel():
    """The result screen in the game scene: the roulette and the plain collect button (kept as it is)."""
    with open(SCENE) as f:
        scene = json.load(f)
    for o in scene["objects"]:
        if o["name"] != "UI":
            continue
        for panel in o.get("children", []):
            if panel["name"] != "ResultPanel":
                continue
            keep = [c for c in panel.get("children", []) if c["name"] == "CollectButton"]
            panel["children"] = [
                # Dims the whole stage behind and keeps taps from reaching it; the gold counter,
                # on a canvas of its own above, stays bright as the coins fly to it.
                ui("Backdrop", [rect(amin=(0, 0), amax=(1, 1)), image(None, "#10142A", 0.72)]),
                ui("Title", [rect(amin=(0.5, 0.8), size=(1000, 160)), text("STAGE COMPLETE", 96)]),
                roulette(),
            ] + keep
    with open(SCENE, "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")


if __name__ == "__main__":
    for d in (TEMPLATES, DATA, ANIMATIONS, ART):
        os.makedirs(d, exist_ok=True)
    write_materials()
    finish_template()
    camera_controller()
    write_shapes()
    write_fizz_frames()
    write_result_panel()
