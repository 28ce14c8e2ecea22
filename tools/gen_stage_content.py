#!/usr/bin/env python3
"""Writes the stage world's content: the base templates of the stage items, their materials,
the template catalogue (every kind, by the naming rule of the kinds) and the stage list.

The moving coins and gates and the gates of every number are not written here: the game makes
them from these base templates (src/stage/CollidableTemplateBuilder.cpp). Run from anywhere:
    python3 tools/gen_stage_content.py
"""
import json
import os

import cpp_tables

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
TEMPLATES = os.path.join(ROOT, "templates")
DATA = os.path.join(ROOT, "data")

# --- the names, read from the game's own tables (src/) -----------------------------------------
# Files give layers, masks and enum members by name; the game reads those (and older numbers).
LAYERS = cpp_tables.values("helper/LayerHandler.h", "DIDOZI_LAYERS")
PICKUP, PLAYER, TERRAIN, TRIGGER = "Pickupable", "Player", "Terrain", "Trigger"
PLAYER_OR_MINION = ["Player", "Minion"]
KIND = cpp_tables.values("stage/CollidableType.h", "DIDOZI_COLLIDABLE_TYPES")
assert len(KIND) == 207


def named(header, macro, *members):
    """The members, checked against the game's table."""
    table = cpp_tables.values(header, macro)
    for m in members:
        assert m in table, f"{m} is no member of {macro}"
    return members[0] if len(members) == 1 else members


COLLISION, TRIGGER_CONTACT = named("stage/ContactType.h", "DIDOZI_CONTACT_TYPES", "Collision", "Trigger")
GAME_STATE_GOAL, GAME_STATE_GAME_OVER = named("helper/GameState.h", "DIDOZI_GAME_STATES", "Goal", "GameOver")
EFFECT_GET_GOLD = named("helper/PoolType.h", "DIDOZI_POOL_TYPES", "Effect_GetGold")
MULTIPLICATION = named("helper/ArithmeticOperator.h", "DIDOZI_ARITHMETIC_OPERATORS", "Multiplication")
SKIN_GROUP_DEFAULT = named("shop/SkinGroupType.h", "DIDOZI_SKIN_GROUP_TYPES", "Default")

# --- helpers ----------------------------------------------------------------------------------


def v(x=0.0, y=0.0, z=0.0):
    return {"x": x, "y": y, "z": z}


def obj(name, layer="Default", position=None, rotation=None, scale=None, components=None, children=None, tag=None,
        active=True):
    o = {"name": name, "layer": layer}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position:
        o["position"] = position
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = scale
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def mesh(kind, material):
    return {"type": "MeshRenderer", "mesh": kind, "material": material}


def box(size, center=None, trigger=False, friction=None):
    c = {"type": "BoxCollider", "isTrigger": trigger, "size": size}
    if center:
        c["center"] = center
    if friction is not None:
        c["friction"] = friction
    return c


def label(text, size, color="#FFFFFF"):
    r, g, b = (int(color[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    return {"type": "TextLabel", "text": text, "fontSize": size, "fontStyle": 1, "alignment": 514,
            "color": {"r": r, "g": g, "b": b, "a": 1.0}}


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# --- materials --------------------------------------------------------------------------------
MATERIALS = {
    "StageTrack": ("#8FD3F4", 0.2, 0),
    "StageTrackEdge": ("#5AA9D6", 0.2, 0),
    "StageWall": ("#FFFFFF", 0.4, 0),
    "StageFallOut": ("#2B2B44", 0.0, 0),
    "StageCoinGold": ("#FFC928", 0.8, 0),
    "StageGoldBar": ("#F2A900", 0.9, 0),
    "StageJewel": ("#C23BFF", 0.9, 0),
    "StageGateMultiply": ("#2F8BFF80", 0.6, 2),
    "StageGateDivide": ("#FF3B4E80", 0.6, 2),
    "StageGatePost": ("#FFFFFF", 0.5, 0),
    "StagePadForward": ("#39D96B", 0.4, 0),
    "StagePadBackward": ("#FF8A1F", 0.4, 0),
    "StageGoalWhite": ("#FFFFFF", 0.3, 0),
    "StageGoalBlack": ("#222222", 0.3, 0),
}
# The gold coins wear the didozi skins: the shapes and materials of tools/gen_skin_content.py.
# Every skin below 5000 (the cola bottle's start there).
SKINS = [(name, value) for name, value in cpp_tables.table("shop/SkinType.h", "DIDOZI_SKIN_TYPES") if value < 5000]
# The reward floors, from cool to hot.
FLOOR_COLORS = ["#6C8CFF", "#5FA8FF", "#4FC3F7", "#4DD0B4", "#7BD85A", "#C6DC45", "#FFD23F", "#FFA53F",
                "#FF7043", "#FF4081"]
for i, color in enumerate(FLOOR_COLORS, 1):
    MATERIALS[f"StageFloorX{i}"] = (color, 0.3, 0)


def write_materials():
    for key, (color, smooth, mode) in MATERIALS.items():
        write(os.path.join(DATA, key + ".asset.json"),
              {"type": "Material", "shader": "Lit", "colors": {"_BaseColor": color},
               "floats": {"_Smoothness": smooth}, "mode": mode, "renderQueue": -1})


# --- base templates ---------------------------------------------------------------------------


def pickup(key, kind, model_children):
    # Collected by the character's own pickup trigger (layer 10) or by any minion touching it.
    return obj(key, PICKUP, components=[
        {"type": "CollidableSet", "collidableType": kind},
        {"type": "SphereCollider", "isTrigger": True, "center": v(0, 0.6, 0), "radius": 0.55},
        {"type": "OnTagContactEvent", "contactType": TRIGGER_CONTACT, "onHitLayerMask": ["Minion"]},
        # The pop-up the character shows when it takes the pickup itself.
        {"type": "ScoreSet", "score": "+1"},
    ], children=model_children)


def spinning(name, mesh_kind, material, scale, position=None, rotation=None, active=True, extra=None):
    comps = [mesh(mesh_kind, material)]
    if extra:
        comps.append(extra)
    return obj(name, PICKUP, position=position or v(0, 0.6, 0), rotation=rotation, scale=scale, active=active,
               components=comps)


def coin_templates():
    spin = {"type": "SelfRotate", "speed": 140, "rotation": v(0, 0, 1)}
    write(os.path.join(TEMPLATES, "Stage_Coin.template.json"),
          pickup("Stage_Coin", "Coin", [
              spinning("Model", "Cylinder", "StageCoinGold", v(0.6, 0.06, 0.6), rotation=v(90, 0, 0), extra=spin)]))
    write(os.path.join(TEMPLATES, "Stage_GoldBar.template.json"),
          pickup("Stage_GoldBar", "GoldBar", [
              spinning("Model", "Cube", "StageGoldBar", v(0.7, 0.3, 0.35),
                       extra={"type": "SelfRotate", "speed": 90, "rotation": v(0, 1, 0)})]))
    write(os.path.join(TEMPLATES, "Stage_Jewel.template.json"),
          pickup("Stage_Jewel", "Jewel", [
              spinning("Model", "Sphere", "StageJewel", v(0.45, 0.6, 0.45),
                       extra={"type": "SelfRotate", "speed": 90, "rotation": v(0, 1, 0)})]))
    # One model per didozi skin, standing on edge; the coin shows the equipped one as it is
    # laid out, and the spawner's skin change switches them later.
    looks = []
    for name, value in SKINS:
        looks.append(obj("Skin_" + name, PICKUP, position=v(0, 0.6, 0), rotation=v(90, 0, 0),
                         scale=v(0.75, 0.75, 0.75), active=(value == 0), components=[
                             {"type": "SkinSet", "skinType": name},
                             mesh("Skin" + name + "Shape", "Skin" + name),
                             {"type": "SelfRotate", "speed": 120, "rotation": v(0, 0, 1)}]))
    coin = pickup("Stage_Gold_Coin", "Gold_Coin", looks)
    coin["components"].append({"type": "OnEnableSkinSelect", "skinGroupType": SKIN_GROUP_DEFAULT})
    write(os.path.join(TEMPLATES, "Stage_Gold_Coin.template.json"), coin)


def gate_template():
    # The gate object; its trigger child carries the gate, another child the sign. The builder
    # makes every operator and number from this one.
    write(os.path.join(TEMPLATES, "Stage_Gate.template.json"), obj("Stage_Gate", components=[
        {"type": "CollidableSet", "collidableType": "MultiplierX2"}], children=[
        # The trigger reaches far above the panel: a didozi hopping high still goes through.
        obj("Trigger", TRIGGER, position=v(0, 1.5, 0), components=[
            box(v(5.6, 20, 0.4), center=v(0, 8.5, 0), trigger=True),
            {"type": "OnTagContactSpawnObjectMultiplyDivide", "contactType": TRIGGER_CONTACT, "poolType": EFFECT_GET_GOLD,
             "onHitLayerMask": PLAYER_OR_MINION, "arithmeticOperator": MULTIPLICATION, "multiplyDivideBy": 2}]),
        obj("Panel", position=v(0, 1.5, 0), scale=v(5.6, 3, 0.08), components=[mesh("Cube", "StageGateMultiply")]),
        obj("PostLeft", position=v(-2.9, 1.6, 0), scale=v(0.2, 3.2, 0.2), components=[mesh("Cube", "StageGatePost")]),
        obj("PostRight", position=v(2.9, 1.6, 0), scale=v(0.2, 3.2, 0.2), components=[mesh("Cube", "StageGatePost")]),
        obj("Sign", position=v(0, 1.7, -0.1), components=[label("x2", 14)]),
    ]))


def pad_templates():
    for key, kind, direction, force, material, arrow in (
            ("Stage_SpeedBoostForward", "SpeedBoostForward", v(0, 0.35, 1), 450, "StagePadForward", ">>"),
            ("Stage_SpeedBoostBackward", "SpeedBoostBackward", v(0, 0.2, -1), 250, "StagePadBackward", "<<")):
        # Spent at the first touch, so a whole swarm crossing it pushes once.
        write(os.path.join(TEMPLATES, key + ".template.json"), obj(key, components=[
            {"type": "CollidableSet", "collidableType": kind}], children=[
            obj("Pad", TRIGGER, position=v(0, 0.05, 0), scale=v(3, 0.1, 2.5), components=[
                mesh("Cube", material), box(v(1, 12, 1), center=v(0, 6, 0), trigger=True),
                {"type": "OnTagContactSpeedBoost", "contactType": TRIGGER_CONTACT, "onHitLayerMask": PLAYER_OR_MINION,
                 "isDisappearAfterContact": True, "thisParent": key, "boostDirection": direction, "force": force}]),
            obj("Arrow", position=v(0, 0.12, 0), rotation=v(90, 0, 0), components=[label(arrow, 10)]),
        ]))


TRACK_LENGTH = 10.0
TRACK_WIDTH = 6.0


def terrain_template():
    # One piece of track from its position forward: a floor the didozi lands on, low walls on
    # the terrain layer at the sides, and a fall-out below that ends the stage. The fall-out is
    # solid and answers the collision: a falling body met it reliably, a trigger did not.
    half = TRACK_WIDTH / 2
    write(os.path.join(TEMPLATES, "Stage_Terrain.template.json"), obj("Stage_Terrain", components=[
        {"type": "CollidableSet", "collidableType": "Terrain"}], children=[
        obj("Floor", position=v(0, -0.5, TRACK_LENGTH / 2), scale=v(TRACK_WIDTH, 1, TRACK_LENGTH),
            # Slick, so a hop keeps its run and a swarm glides between taps.
            components=[mesh("Cube", "StageTrack"), box(v(1, 1, 1), friction=0.05)]),
        obj("Stripe", position=v(0, 0.005, TRACK_LENGTH - 0.15), scale=v(TRACK_WIDTH, 0.01, 0.3),
            components=[mesh("Cube", "StageTrackEdge")]),
        obj("WallLeft", TERRAIN, position=v(-half - 0.15, 0.25, TRACK_LENGTH / 2), scale=v(0.3, 0.5, TRACK_LENGTH),
            components=[mesh("Cube", "StageWall"), box(v(1, 1, 1))]),
        obj("WallRight", TERRAIN, position=v(half + 0.15, 0.25, TRACK_LENGTH / 2), scale=v(0.3, 0.5, TRACK_LENGTH),
            components=[mesh("Cube", "StageWall"), box(v(1, 1, 1))]),
        obj("FallOut", TRIGGER, position=v(0, -6, TRACK_LENGTH / 2), components=[
            box(v(60, 2, TRACK_LENGTH + 0.5)),
            {"type": "OnPlayerContactChangeToState", "contactType": COLLISION, "changeToGameState": GAME_STATE_GAME_OVER}]),
    ]))


def goal_template():
    # The goal line across the track, then the reward floors x1 .. x10 on the terrain layer,
    # where the goal ray finds the ground and the landing spot sets the end multiplier.
    tiles = []
    for i in range(6):
        tiles.append(obj(f"Check{i}", position=v(-2.5 + i, 0.01, 0), scale=v(1, 0.02, 0.6),
                         components=[mesh("Cube", "StageGoalWhite" if i % 2 == 0 else "StageGoalBlack")]))
    floors = []
    depth = 3.0
    for i in range(1, 11):
        z = 1.0 + depth * (i - 1) + depth / 2
        floors.append(obj(f"X{i}", TERRAIN, position=v(0, -0.5, z), scale=v(TRACK_WIDTH, 1, depth - 0.05),
                          components=[mesh("Cube", f"StageFloorX{i}"), box(v(1, 1, 1)),
                                      {"type": "OnMultiplierContact", "contactType": COLLISION,
                                       "onHitLayerMask": PLAYER_OR_MINION, "multiplier": i}]))
        floors.append(obj(f"LabelX{i}", position=v(0, 0.02, z), rotation=v(90, 0, 0),
                          components=[label(f"x{i}", 12)]))
    end = 1.0 + depth * 10
    write(os.path.join(TEMPLATES, "Stage_Goal.template.json"), obj("Stage_Goal", components=[
        {"type": "CollidableSet", "collidableType": "Goal"}], children=[
        obj("GoalFloor", TERRAIN, position=v(0, -0.5, 0.5), scale=v(TRACK_WIDTH, 1, 1),
            components=[mesh("Cube", "StageTrack"), box(v(1, 1, 1))]),
        obj("Line", children=tiles),
        obj("GoalLine", TRIGGER, position=v(0, 2, 0), components=[
            box(v(TRACK_WIDTH, 40, 0.4), center=v(0, 18, 0), trigger=True),
            {"type": "OnPlayerContactChangeToState", "contactType": TRIGGER_CONTACT, "changeToGameState": GAME_STATE_GOAL}]),
        obj("GoalSign", position=v(0, 3.6, 0), components=[label("GOAL", 12)]),
        obj("PostLeft", position=v(-3.2, 2, 0), scale=v(0.25, 4, 0.25), components=[mesh("Cube", "StageGatePost")]),
        obj("PostRight", position=v(3.2, 2, 0), scale=v(0.25, 4, 0.25), components=[mesh("Cube", "StageGatePost")]),
        obj("Floors", components=[{"type": "EndRewardMultiplier"}], children=floors),
        obj("EndWall", TERRAIN, position=v(0, 1, end + 0.25), scale=v(TRACK_WIDTH, 2, 0.5),
            components=[mesh("Cube", "StageWall"), box(v(1, 1, 1))]),
        # The bottle, its eruption and the reward panels (tools/gen_finish_content.py).
        {"template": "Stage_Finish", "name": "Finish"},
    ]))


def catalogue():
    # Every kind but None, each to the template named after it; the builder makes the
    # systematic ones on first use.
    entries = [{"collidableType": name, "collidableTransform": "Stage_" + name}
               for name, value in KIND.items() if value != 0]
    write(os.path.join(DATA, "StageCatalogue.asset.json"),
          {"type": "CollidableDefinition", "fields": {"collidableList": entries}})


# --- the stage list ---------------------------------------------------------------------------


def item(kind, x, z, y=0.0, rot_y=0.0):
    assert kind in KIND, kind
    return {"collidableType": kind, "position": v(round(x, 2), y, round(z, 2)), "rotation": v(0, rot_y, 0),
            "scale": v(1, 1, 1)}


def coin_row(kind, z, xs):
    return [item(kind, x, z) for x in xs]


def stage(number, sections):
    """A stage of `sections` (each about 10 m of track with one idea on it), start to goal."""
    items = []
    z = 0.0
    length = 12.0 + 10.0 * len(sections)
    pieces = int(-(-(length + 4.0) // TRACK_LENGTH))
    for i in range(pieces):
        items.append(item("Terrain", 0, -4.0 + TRACK_LENGTH * i))
    z = 8.0
    for kind, *args in sections:
        if kind == "coins":
            what, xs = args
            for k in range(3):
                items += coin_row(what, z + 1.5 * k, xs)
        elif kind == "gate":
            items.append(item(args[0], 0, z + 3))
        elif kind == "pad":
            items.append(item(args[0], args[1] if len(args) > 1 else 0, z + 2))
        elif kind == "moving":
            items.append(item(args[0], 0, z + 3))
        z += 10.0
    goal_z = -4.0 + TRACK_LENGTH * pieces
    items.append(item("Goal", 0, goal_z))
    return {"savedTransformInfoList": items}


STAGES = [
    # 1: learn to tap: coins, one doubling gate.
    [("coins", "Gold_Coin", [0]), ("gate", "MultiplierX2"), ("coins", "Coin", [-1, 1])],
    # 2: a choice of gates.
    [("coins", "Gold_Coin", [-1, 0, 1]), ("gate", "MultiplierX3"), ("coins", "Coin", [0]),
     ("gate", "DivisionX2")],
    # 3: a speed pad.
    [("coins", "Gold_Coin", [0]), ("gate", "MultiplierX2"), ("pad", "SpeedBoostForward"),
     ("coins", "GoldBar", [-1, 1]), ("gate", "MultiplierX3")],
    # 4: the first moving coins.
    [("coins", "Gold_Coin_XMove_1", [0]), ("gate", "MultiplierX4"), ("coins", "Jewel", [0]),
     ("gate", "DivisionX3"), ("coins", "Gold_Coin", [-1, 1])],
    # 5: a pad that pushes back.
    [("coins", "Gold_Coin", [-1, 1]), ("gate", "MultiplierX2"), ("pad", "SpeedBoostBackward"),
     ("gate", "MultiplierX5"), ("coins", "Gold_Coin_YMove_1", [0]), ("gate", "DivisionX4")],
    # 6: a moving gate.
    [("coins", "Gold_Coin", [0]), ("moving", "MultiplierX3_XMove_1"), ("coins", "Coin", [-1, 0, 1]),
     ("gate", "DivisionX2"), ("pad", "SpeedBoostForward"), ("gate", "MultiplierX6")],
    # 7
    [("coins", "Gold_Coin_XZMove_1", [0]), ("gate", "MultiplierX2"), ("moving", "DivisionX2_XMove_2"),
     ("coins", "GoldBar", [0]), ("gate", "MultiplierX4"), ("pad", "SpeedBoostBackward"),
     ("gate", "MultiplierX7")],
    # 8
    [("coins", "Gold_Coin", [-1, 0, 1]), ("moving", "MultiplierX5_YMove_2"), ("gate", "DivisionX3"),
     ("coins", "Gold_Coin_XMove_2", [0]), ("gate", "MultiplierX8"), ("pad", "SpeedBoostForward"),
     ("moving", "DivisionX5_ZMove_1"), ("coins", "Jewel", [-1, 1])],
    # 9
    [("coins", "Gold_Coin_YZMove_2", [0]), ("gate", "MultiplierX3"), ("moving", "DivisionX4_XMove_3"),
     ("coins", "Coin", [-1, 0, 1]), ("gate", "MultiplierX9"), ("pad", "SpeedBoostBackward"),
     ("moving", "MultiplierX2_ZMove_3"), ("gate", "DivisionX6"), ("coins", "GoldBar", [0])],
    # 10: everything at once.
    [("coins", "Gold_Coin_XYMove_3", [0]), ("moving", "MultiplierX4_XMove_3"), ("gate", "DivisionX2"),
     ("coins", "Gold_Coin", [-1, 0, 1]), ("gate", "MultiplierX10"), ("pad", "SpeedBoostBackward"),
     ("moving", "DivisionX10_YMove_2"), ("gate", "MultiplierX5"), ("pad", "SpeedBoostForward"),
     ("moving", "DivisionX3_ZMove_1"), ("coins", "Jewel", [0])],
]


def stage_list():
    stages = []
    for i, sections in enumerate(STAGES):
        # Each stage is one section longer than the one before; short ones get more coins.
        sections = list(sections)
        fillers = [("coins", "Coin", [-1, 1]), ("coins", "Gold_Coin", [0])]
        while len(sections) < i + 3:
            sections.insert(len(sections) - 1, fillers[len(sections) % 2])
        stages.append(stage(i + 1, sections))
    write(os.path.join(DATA, "StageList.asset.json"),
          {"type": "StageCollidableDefinitionData", "fields": {"stageCollidableList": stages}})


if __name__ == "__main__":
    os.makedirs(TEMPLATES, exist_ok=True)
    os.makedirs(DATA, exist_ok=True)
    write_materials()
    coin_templates()
    gate_template()
    pad_templates()
    terrain_template()
    goal_template()
    catalogue()
    stage_list()
