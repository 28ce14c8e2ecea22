#!/usr/bin/env python3
"""Writes the finish of a stage: the cola bottle with its mouth, funnel and burst body, the bubbles,
the column of reward panels (Stage_Finish, a child of every stage's goal), their materials, and the
camera rig's goal animation. Run from anywhere:
    python3 tools/gen_finish_content.py
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_stage_content import mesh, obj, v  # noqa: E402  one set of scene-object builders
from gen_skin_content import image, rect, text, ui  # noqa: E402  and one set of UI builders

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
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
    "FinishFunnel": ("#F4F4F4", 0.5, 0),
    "FinishBurst": ("#5A2A12", 0.8, 0),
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


def bottle():
    """The bottle on its ground, its height set by the stage's fall-out at start (ColaDidozi)."""
    root = "Stage_Finish/Bottle"
    body_h = 6.0
    # One look per bottle skin (the shapes and materials of tools/gen_skin_content.py, scaled up
    # to the bottle); the switcher shows the equipped one whenever it is switched on.
    looks = [obj("Skin_" + name, position=v(0, 0, 0), scale=v(5.4, 6.0, 5.4), active=(value == 5000), components=[
        {"type": "SkinSet", "skinType": value}, mesh("Skin" + name + "Shape", "Skin" + name)])
        for name, value in (("ColaA", 5000), ("ColaB", 5001), ("ColaC", 5002), ("ColaD", 5003))]
    shape = [obj("Skins", components=[{"type": "OnEnableSkinSelect", "skinGroupType": 2}], children=looks)]
    scaler = obj("Scaler", children=shape + [
        obj("Swell", components=[{"type": "BottleHandler", "expandToScale": v(1.15, 1.1, 1.15),
                                  "shrinkToScale": v(1, 1, 1), "colaRenderer": root + "/Cola/Scaler/Skins/Skin_ColaA",
                                  "colaTextureList": []}]),
    ])
    mouth_y = body_h + 3.0
    funnel = obj("Funnel", FUNNEL, position=v(0, mouth_y + 0.6, 0), scale=v(2.4, 0.6, 2.4), components=[
        mesh("Cylinder", "FinishFunnel"), {"type": "MeshCollider", "convex": True}])
    target = obj("MoveToArea", position=v(0, mouth_y + 1.4, 0))
    burst = obj("Burst", position=v(0, mouth_y, 0), active=False, scale=v(1.2, 1.2, 1.2), components=[
        mesh("Sphere", "FinishBurst"),
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
        {"type": "Rigidbody", "mass": 10, "drag": 0, "useGravity": False},
        {"type": "AddGravity", "enabled": False, "addedWeight": 0.1}])
    bubbles = obj("Bubbles", position=v(0, mouth_y, 0), active=False, components=[{
        "type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": True, "startLifetime": 1.2,
        "startSpeed": 6, "startSize": 0.5, "startColor": color("#FFF6E0"), "rateOverTime": 40, "burstCount": 0,
        "shapeType": 4, "shapeRadius": 0.5, "gravityModifier": -0.3, "simulationSpace": 1,
        "sizeOverLifetimeStart": 0.6, "sizeOverLifetimeEnd": 1.4, "colorOverLifetimeStart": color("#FFFFFFFF"),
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
        {"type": "GoalController", "colaDidozi": "Stage_Finish/Bottle/Cola",
         "bottleHandler": "Stage_Finish/Bottle/Cola/Scaler/Swell", "bubblesTrans": "Stage_Finish/Bottle/Cola/Bubbles"},
        {"type": "PanelController", "panelParent": "Stage_Finish/Panels/PanelParent",
         "monochromeMaterial": "FinishPanelGrey"},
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
    # Poses of the camera under the rig, which stands still behind the landing spot while they play.
    follow = ((0, 5.5, -8.5), (24, 0, 0))
    overview = ((0, 11, 6), (30, 0, 0))
    bottle_view = ((7, 6, 22), (14, -28, 0))
    look_up = ((9, 2, 12), (-22, -22, 0))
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
                  clip("Rot", 0.8, bottle_view, look_up)],
    })


# --- the roulette on the result screen ---------------------------------------------------------
# Sectors left to right along the swing: (upper bound on the 0-to-1 scale, multiplier, colour).
SECTORS = [(0.2, 2, "#4FC3F7"), (0.4, 3, "#7BD85A"), (0.6, 5, "#FFD23F"), (0.8, 3, "#7BD85A"), (1.0, 2, "#4FC3F7")]
WHEEL_W, WHEEL_H = 820, 410
PANEL = "UI/ResultPanel"


def write_half_disc():
    """The wheel's sprite: the upper half of a disc, its centre on the bottom edge, 4x supersampled."""
    w, h, k = 512, 256, 4
    img = Image.new("L", (w * k, h * k), 0)
    ImageDraw.Draw(img).ellipse([k, k, w * k - k, (2 * h - 1) * k], fill=255)
    alpha = img.resize((w, h), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    out.putalpha(alpha)
    out.save(os.path.join(ART, "RouletteHalfDisc.png"), optimize=True)


def roulette():
    root = PANEL + "/Roulette"
    # The widest sector first: each one is drawn over the ones that reach further.
    sectors = [ui(f"Sector{i + 1}", [rect(amin=(0, 0), amax=(1, 1)),
                                      image("RouletteHalfDisc", c, raycast=False, imageType=3, fillMethod=3,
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
                           image("RouletteHalfDisc", "#FFFFFF", raycast=False)])] + sectors + marks)
    needle = ui("Needle", [rect(size=(30, 380), pos=(0, -40), pivot=(0.5, 0.04)),
                           image("Pill", "#2B1B4D", raycast=False, imageType=1),
                           {"type": "RouletteStop", "goldTMP": f"{root}/RewardButton/Amount"}])
    hub = ui("Hub", [rect(size=(90, 90), pos=(0, -40)), image("Circle", "#2B1B4D", raycast=False)])
    button = ui("RewardButton", [
        rect(size=(640, 180), pos=(0, -190)), image("Pill", "#FF8A1F", imageType=1),
        {"type": "Button", "onClick": [{"target": f"{root}/Needle", "type": "RouletteStop",
                                        "method": "SelectRewardedButton"}]}], [
        ui("Ad", [rect(amin=(0, 0.5), size=(120, 120), pos=(100, 0)), image("Circle", "#FFFFFF", raycast=False)],
           [ui("Play", [rect(size=(70, 70), pos=(6, 0)), image("Play", "#FF8A1F", raycast=False)])]),
        ui("Amount", [rect(amin=(0, 0), amax=(1, 1), pos=(30, 0)), text("0", 80)]),
        ui("Coin", [rect(amin=(1, 0.5), size=(90, 90), pos=(-80, 0)), image("Coin", raycast=False)]),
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
                # Dims the stage behind and keeps taps from reaching it.
                ui("Backdrop", [rect(amin=(0, 0), amax=(1, 1)), image(None, "#10142A", 0.55)]),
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
    write_half_disc()
    write_result_panel()
