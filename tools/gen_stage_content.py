#!/usr/bin/env python3
"""Writes the stage world's content: the base templates of the stage items, their materials,
the template catalogue (every kind, by the naming rule of the kinds) and the stage list.

The moving coins and gates and the gates of every number are not written here: the game makes
them from these base templates (src/stage/CollidableTemplateBuilder.cpp). Run from anywhere:
    python3 tools/gen_stage_content.py [--out FOLDER]
"""
import json
import os
import sys

import cpp_tables



def content_root():
    """content/, or the folder after --out: the generator check writes into a scratch folder."""
    if "--out" in sys.argv[1:-1]:
        return sys.argv[sys.argv.index("--out") + 1]
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


ROOT = content_root()
TEMPLATES = os.path.join(ROOT, "templates")
DATA = os.path.join(ROOT, "data")

# --- the names, read from the game's own tables (src/) -----------------------------------------
# Files give layers, masks and enum members by name; the game reads those (and older numbers).
LAYERS = cpp_tables.values("layers/LayerHandler.h", "DIDOZI_LAYERS")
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
GAME_STATE_GOAL, GAME_STATE_GAME_OVER = named("roles/GameState.h", "DIDOZI_GAME_STATES", "Goal", "GameOver")
EFFECT_GET_GOLD = named("pool/PoolType.h", "DIDOZI_POOL_TYPES", "Effect_GetGold")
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
    # Deep enough that the white didozi stands out on it by 3:1 or more in every sky.
    "StageTrack": ("#6440C8", 0.2, 0),
    "StageTrackEdge": ("#5AA9D6", 0.2, 0),
    "StageWall": ("#FFFFFF", 0.4, 0),
    "StageFallOut": ("#2B2B44", 0.0, 0),
    "StageCoinGold": ("#FFC928", 0.8, 0),
    "StageGoldBar": ("#F2A900", 0.9, 0),
    "StageJewel": ("#C23BFF", 0.9, 0),
    # Green grows the swarm, red shrinks it: told apart from far off by colour, not only sign.
    "StageGateMultiply": ("#1FC85AB0", 0.6, 2),
    "StageGateDivide": ("#F0303FB0", 0.6, 2),
    "StageGatePost": ("#FFFFFF", 0.5, 0),
    "StagePadForward": ("#39D96B", 0.4, 0),
    "StagePadBackward": ("#FF8A1F", 0.4, 0),
    "StageGoalWhite": ("#FFFFFF", 0.3, 0),
    "StageGoalBlack": ("#222222", 0.3, 0),
}
# The gold coins wear the didozi skins: the shapes and materials of tools/gen_skin_content.py.
# Every skin below 5000 (the cola bottle's start there).
SKINS = [(name, value) for name, value in cpp_tables.table("skin/SkinType.h", "DIDOZI_SKIN_TYPES") if value < 5000]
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
        # Reaches well above the model: a didozi tapped on a quick rhythm hops through it.
        box(v(1.1, 2.6, 1.1), center=v(0, 1.3, 0), trigger=True),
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
    # A gold halo behind the candy and a bob tell a pickup from the didozi that takes it.
    glow = obj("Glow", PICKUP, position=v(0, 0.6, 0.2), scale=v(1.3, 1.3, 1.3), components=[
        {"type": "SpriteRenderer", "sprite": "SoftCircle", "color": {"r": 1.0, "g": 0.78, "b": 0.1, "a": 0.9}}])
    coin = pickup("Stage_Gold_Coin", "Gold_Coin", [obj("Bobbing", PICKUP, components=[
        {"type": "Bob", "height": 0.18, "period": 1.1}], children=[glow] + looks)])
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
        # The posts are obstacles too: a gate laid narrow is a door that thins the swarm.
        obj("PostLeft", tag="Obstacle", position=v(-2.9, 1.6, 0), scale=v(0.2, 3.2, 0.2),
            components=[mesh("Cube", "StageGatePost"), box(v(1, 1, 1))]),
        obj("PostRight", tag="Obstacle", position=v(2.9, 1.6, 0), scale=v(0.2, 3.2, 0.2),
            components=[mesh("Cube", "StageGatePost"), box(v(1, 1, 1))]),
        # White on the panel with a dark rim of the panel's hue (a dividing gate's is set red by
        # the builder): readable through the panel of a gate in front.
        obj("Sign", position=v(0, 1.7, -0.1), components=[
            label("x2", 16) | {"outlineWidth": 0.25, "outlineColor": {"r": 0.0, "g": 0.22, "b": 0.08, "a": 1.0}}]),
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
WALL_HEIGHT = 0.9
FALL_OUT_TOP = -5.0  # how far below the track a didozi over a gap may sink before it is lost
MAX_GAP = 3.5  # the widest gap between pieces of track that still has a fall-out under it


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
        # The walls are obstacles: a didozi of the swarm that brushes one is lost (a piece laid
        # narrow is a pass that thins the swarm).
        obj("WallLeft", TERRAIN, tag="Obstacle", position=v(-half - 0.15, WALL_HEIGHT / 2, TRACK_LENGTH / 2),
            scale=v(0.3, WALL_HEIGHT, TRACK_LENGTH), components=[mesh("Cube", "StageWall"), box(v(1, 1, 1))]),
        obj("WallRight", TERRAIN, tag="Obstacle", position=v(half + 0.15, WALL_HEIGHT / 2, TRACK_LENGTH / 2),
            scale=v(0.3, WALL_HEIGHT, TRACK_LENGTH), components=[mesh("Cube", "StageWall"), box(v(1, 1, 1))]),
        # Reaches a few metres past both ends of the piece, under the gaps a stage leaves.
        obj("FallOut", TRIGGER, position=v(0, FALL_OUT_TOP - 1, TRACK_LENGTH / 2), components=[
            box(v(60, 2, TRACK_LENGTH + 2 * MAX_GAP)),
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
        # The floor the candy itself lands on sets the multiplier: a minion of the swarm brushing
        # one on its way to the bottle does not.
        floors.append(obj(f"X{i}", TERRAIN, position=v(0, -0.5, z), scale=v(TRACK_WIDTH, 1, depth - 0.05),
                          components=[mesh("Cube", f"StageFloorX{i}"), box(v(1, 1, 1)),
                                      {"type": "OnMultiplierContact", "contactType": COLLISION,
                                       "onHitLayerMask": [PLAYER], "multiplier": i}]))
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
        # Gone when the goal banner shows the same word.
        obj("GoalSign", position=v(0, 3.6, 0), components=[label("GOAL", 12), {"type": "HideAtGoal"}]),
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
# A stage is a run-up, a row of sections of about ten metres of track with one idea each, and the
# goal. A section names its track ("track", a narrow pass, or a gap before the track goes on) and
# the items on it, at metres from the section's start.

SECTION = 10.0
RUN_UP = 12.0  # track before the first section: the didozi starts 4 m into it


def item(kind, x, z, y=0.0, rot_y=0.0, sx=1.0):
    assert kind in KIND, kind
    return {"collidableType": kind, "position": v(round(x, 2), y, round(z, 2)), "rotation": v(0, rot_y, 0),
            "scale": v(sx, 1, 1)}


def terrain(z, length=SECTION, width=TRACK_WIDTH, depth=-FALL_OUT_TOP):
    # The piece's height scales its fall-out's depth (its floor's top stays level with the track).
    height = 1 if depth == -FALL_OUT_TOP else round(depth / -FALL_OUT_TOP, 3)
    return item("Terrain", 0, z) | {"scale": v(round(width / TRACK_WIDTH, 3), height, round(length / TRACK_LENGTH, 3))}


# Items of a section: (what, kind, ...) at a distance along it.
def coins(kind, xs=(0,), at=2.0, rows=3):
    return [("pickup", kind, x, at + 1.5 * r) for r in range(rows) for x in xs]


def gate(kind, at=5.0, x=0.0, width=1.0):
    return [("gate", kind, x, at, width)]


def pad(kind, at=4.0, x=0.0):
    return [("pad", kind, x, at)]


def section(track="track", *items):
    return (track, [i for group in items for i in group])


def narrow(width, *items):
    # A pass between walls that take away every didozi of the swarm that brushes them.
    return section(("narrow", width), *items)


def roof(clearance, *items):
    # Track under a low roof: a piece of track laid upside-down overhead, its fall-out hanging
    # `clearance` metres above the track. A didozi tapped too high is lost on it; the roof
    # over it shows where.
    return section(("roof", clearance), *items)


ROOF_HEIGHT = 0.1  # the roof piece's height scale: its fall-out hangs 0.5-0.7 m under its floor


def gap(length, *items, depth=-FALL_OUT_TOP):
    # Open air for `length` metres, then track: the didozi must hop across or fall out. The
    # fall-out lies `depth` metres below the track (the pieces on both sides are laid shallower
    # for less): a shallow one leaves no time for a late tap.
    return section(("gap", length, depth), *items)


def stage(sections):
    items = [terrain(-4.0, RUN_UP)]
    z = RUN_UP - 4.0
    for track, things in sections:
        if track == "track":
            items.append(terrain(z))
        elif track[0] == "narrow":
            items.append(terrain(z, width=track[1]))
        elif track[0] == "roof":
            items.append(terrain(z))
            over = terrain(z, depth=-FALL_OUT_TOP * ROOF_HEIGHT)
            over["position"]["y"] = round(track[1] + (1 - FALL_OUT_TOP) * ROOF_HEIGHT + ROOF_HEIGHT, 3)
            items.append(over)
        elif track[0] == "gap":
            # The piece before the gap reaches over it with its fall-out too: as shallow.
            before = items[-1]
            if track[2] < before["scale"]["y"] * -FALL_OUT_TOP:
                before["scale"]["y"] = round(track[2] / -FALL_OUT_TOP, 3)
            items.append(terrain(z + track[1], SECTION - track[1], depth=track[2]))
        for what, kind, x, at, *rest in things:
            if what == "gate":
                items.append(item(kind, x, z + at, sx=rest[0]))
            else:
                items.append(item(kind, x, z + at))
        z += SECTION
    items.append(item("Goal", 0, z))
    return {"savedTransformInfoList": items}


# The designed curve, beside each stage's idea: the share of casual players (the autoplayer's
# casual model, docs/players.md) that wins the stage, in per cent. tools/validate-stages measures
# it and fails a stage that misses it by more than 10 points. A teaching stage is won nearly
# always; a hard one at 60-85 %, and a rest stage (90 % or more) follows every hard one; a
# middling one sits between. The pay is checked by the same tool: the casual player's median
# pay grows with the stage and never drops below half of the previous stage's.
def teach(rate):
    return {"role": "teach", "casual": rate}


def mid(rate):
    return {"role": "mid", "casual": rate}


def hard(rate):
    return {"role": "hard", "casual": rate}


def rest(rate):
    return {"role": "rest", "casual": rate}


ROOF = 3.5  # the clearance under a hard stage's low roof: a casual player's quick taps reach it now and then
G = "Gold_Coin"
STAGES = [
    # The first ten teach one thing each and grow by a section a stage.
    ("First taps: coins and a doubling gate", teach(100), [
        section("track", coins(G)), section("track", gate("MultiplierX2")), section("track", coins("Coin", (-1, 1)))]),
    ("Every kind of pickup", teach(100), [
        section("track", coins("Coin", (-1, 0, 1))), section("track", coins("GoldBar", (0,))),
        section("track", gate("MultiplierX3")), section("track", coins("Jewel", (0,)))]),
    ("A first divide gate", teach(100), [
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX3")),
        section("track", coins("Coin", (0,))), section("track", gate("DivisionX2")),
        section("track", coins(G, (0,)))]),
    ("A speed pad", teach(100), [
        section("track", coins(G)), section("track", gate("MultiplierX2")), section("track", pad("SpeedBoostForward")),
        section("track", coins("GoldBar", (-1, 1))), section("track", gate("MultiplierX5")),
        section("track", coins(G))]),
    ("A first gap", teach(100), [
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX3")), gap(2.5),
        section("track", coins("Jewel")), section("track", gate("DivisionX3")), section("track", gate("MultiplierX6")),
        section("track", coins(G))]),
    ("A first moving gate", teach(100), [
        section("track", coins(G)), section("track", gate("MultiplierX3_XMove_1")),
        section("track", coins("Coin", (-1, 0, 1))), section("track", gate("DivisionX4")),
        section("track", gate("MultiplierX7")), section("track", coins(G, (-1, 1))),
        section("track", gate("MultiplierX2_YMove_1")), section("track", coins(G))]),
    ("Coins on the move", teach(100), [
        section("track", coins("Gold_Coin_XMove_1")), section("track", coins("Gold_Coin_YMove_1")),
        section("track", gate("MultiplierX4")), section("track", coins("Gold_Coin_ZMove_1")),
        section("track", gate("DivisionX5")), section("track", coins("Gold_Coin_XYMove_1")),
        section("track", gate("MultiplierX8")), section("track", coins("Gold_Coin_XZMove_1")),
        section("track", coins("Gold_Coin_YZMove_1"))]),
    ("A narrow pass", teach(100), [
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX5")),
        section("track", gate("MultiplierX2")), narrow(2.2, coins("Coin")), narrow(2.2),
        section("track", gate("DivisionX6")), section("track", coins(G, (-1, 1))),
        section("track", gate("MultiplierX9")), section("track", coins(G)), section("track", coins("GoldBar"))]),
    ("A pad that pushes back", teach(100), [
        section("track", coins(G)), section("track", gate("MultiplierX6")), section("track", pad("SpeedBoostBackward")),
        section("track", coins("Jewel", (-1, 1))), section("track", gate("DivisionX7")),
        section("track", gate("MultiplierX10")), section("track", pad("SpeedBoostForward")),
        section("track", gate("DivisionX3_XMove_1")), section("track", coins(G, (-1, 0, 1))),
        section("track", gate("MultiplierX3_ZMove_1")), section("track", coins("Coin"))]),
    ("Everything at once", teach(100), [
        section("track", coins("Gold_Coin_XMove_2")), section("track", gate("MultiplierX4_XMove_2")),
        gap(2.5), section("track", gate("DivisionX2")), section("track", coins(G, (-1, 0, 1))),
        section("track", gate("MultiplierX8")), section("track", pad("SpeedBoostBackward")),
        narrow(2.4, coins("Coin")), section("track", gate("DivisionX8_YMove_1")),
        section("track", gate("MultiplierX5")), section("track", pad("SpeedBoostForward")),
        section("track", coins("Jewel"))]),
    # From here the ideas mix, with rest stages between the hard ones.
    ("A choice between a x3 and a ÷2 lane", mid(100), [
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX2")),
        section("track", gate("MultiplierX3_XMove_2", x=-1.45, width=0.5), gate("DivisionX2_XMove_2", x=1.45, width=0.5)),
        section("track", coins("Coin", (-1, 1))),
        section("track", gate("MultiplierX3_XMove_2", x=-1.45, width=0.5), gate("DivisionX2_XMove_2", x=1.45, width=0.5)),
        section("track", coins(G)), section("track", gate("MultiplierX4")), section("track", coins("GoldBar"))]),
    ("A gauntlet of obstacles", hard(75), [
        section("track", coins(G)), section("track", gate("MultiplierX10")), narrow(2.0), roof(ROOF, coins("Coin")),
        narrow(1.8), section("track", gate("MultiplierX3")), narrow(2.0, coins("Jewel")), narrow(1.6),
        section("track", gate("MultiplierX2")), section("track", coins(G))]),
    ("A rest: coins and one big gate", rest(100), [
        section("track", coins(G, (-1, 0, 1))), section("track", coins("Coin", (-1, 0, 1))),
        section("track", gate("MultiplierX9")), section("track", coins(G))]),
    ("Three gaps", hard(70), [
        section("track", coins(G)), section("track", gate("MultiplierX8")), gap(2.0), roof(ROOF, coins("Coin")),
        gap(2.5), section("track", gate("MultiplierX4")), gap(3.0), section("track", coins(G, (-1, 1))),
        section("track", gate("DivisionX2")), section("track", coins("Jewel"))]),
    ("Gates that bob up and down", rest(100), [
        section("track", coins(G)), section("track", gate("MultiplierX2_YMove_2")),
        section("track", gate("MultiplierX3_YMove_3")), section("track", gate("DivisionX4_YMove_2")),
        section("track", coins("Gold_Coin_YMove_2")), section("track", gate("MultiplierX6_YMove_1")),
        section("track", coins("Gold_Coin_YMove_3")),
        section("track", gate("DivisionX9_YMove_3")), section("track", gate("MultiplierX7_YMove_2")),
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX5"))]),
    ("Gates that come and go along the track", mid(100), [
        section("track", coins(G)), section("track", gate("MultiplierX4_ZMove_2")),
        section("track", coins("Gold_Coin_ZMove_2")), section("track", gate("DivisionX5_ZMove_3")),
        section("track", gate("MultiplierX9_ZMove_2")), section("track", coins("Gold_Coin_ZMove_3")),
        section("track", gate("DivisionX6_ZMove_1")), section("track", gate("MultiplierX8_ZMove_3")),
        section("track", coins("Coin", (-1, 0, 1))), section("track", gate("MultiplierX2"))]),
    ("The big numbers, and their price", hard(75), [
        section("track", coins(G)), section("track", gate("MultiplierX8")), section("track", gate("MultiplierX9")),
        section("track", gate("DivisionX10")), roof(ROOF - 0.2, coins(G, (-1, 1))),
        section("track", gate("MultiplierX10")), section("track", gate("DivisionX9")),
        section("track", gate("MultiplierX7")), section("track", coins("Jewel"))]),
    ("A divide gauntlet: a dip", rest(100), [
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX10")), section("track", gate("DivisionX2")),
        section("track", gate("MultiplierX4")), section("track", coins("Coin")), section("track", gate("DivisionX2")),
        section("track", gate("MultiplierX2")), section("track", coins(G))]),
    ("Coins that swing wide", mid(100), [
        section("track", coins("Gold_Coin_XMove_3")), section("track", gate("MultiplierX3")),
        section("track", coins("Gold_Coin_XYMove_2")), section("track", coins("Gold_Coin_XZMove_2")),
        section("track", gate("MultiplierX6")), section("track", coins("Gold_Coin_YZMove_2")),
        section("track", coins("Gold_Coin_XYMove_3")), section("track", gate("DivisionX2_XMove_3")),
        section("track", coins("Gold_Coin_XZMove_3")), section("track", coins("Gold_Coin_YZMove_3")),
        section("track", gate("MultiplierX8"))]),
    ("Pads both ways", hard(70), [
        section("track", coins(G)), section("track", pad("SpeedBoostForward")), section("track", gate("MultiplierX7")),
        section("track", pad("SpeedBoostBackward")), section("track", coins(G, (-1, 0, 1))),
        section("track", pad("SpeedBoostForward")), section("track", pad("SpeedBoostForward")),
        section("track", gate("MultiplierX4")), section("track", pad("SpeedBoostBackward")),
        section("track", gate("DivisionX3")), roof(ROOF, coins("GoldBar", (-1, 1))),
        section("track", gate("MultiplierX3"))]),
    ("A gap after a push", rest(100), [
        section("track", coins(G)), section("track", gate("MultiplierX6")), section("track", pad("SpeedBoostForward")),
        gap(3.0), section("track", gate("MultiplierX5_XMove_3")), section("track", coins("Coin")),
        section("track", pad("SpeedBoostBackward")), gap(2.0), section("track", gate("DivisionX4")),
        section("track", gate("MultiplierX9")), section("track", coins(G))]),
    ("Narrow doors: gates between posts", mid(100), [
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX4")),
        section("track", gate("MultiplierX2", width=0.35)), section("track", coins("Coin")),
        section("track", gate("MultiplierX3", width=0.3)), section("track", gate("DivisionX5", width=0.4)),
        section("track", gate("MultiplierX6", width=0.3)), section("track", coins(G))]),
    ("A second choice: x10 or ÷10", mid(100), [
        section("track", coins(G)), section("track", gate("MultiplierX7")),
        section("track", gate("MultiplierX10_XMove_3", x=-1.45, width=0.5),
                gate("DivisionX10_XMove_3", x=1.45, width=0.5)),
        section("track", coins("Jewel", (-1, 1))), section("track", gate("MultiplierX3")),
        section("track", gate("MultiplierX5_XMove_1", x=-1.45, width=0.5),
                gate("DivisionX5_XMove_1", x=1.45, width=0.5)),
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX2"))]),
    ("A short breather: a dip", mid(100), [
        section("track", coins("Coin", (-1, 0, 1))), section("track", gate("MultiplierX8")),
        section("track", coins(G))]),
    ("The long narrow road", hard(70), [
        section("track", coins(G)), roof(ROOF, gate("MultiplierX9")), narrow(2.6, coins("Coin")),
        narrow(2.4, gate("MultiplierX2", width=0.4)), narrow(2.2), narrow(2.0, coins(G)), narrow(2.2),
        narrow(2.4, gate("MultiplierX4", width=0.4)), narrow(2.6), section("track", coins("Jewel")),
        section("track", gate("MultiplierX3"))]),
    ("Moving dividers to slip past", rest(100), [
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX10")),
        section("track", gate("DivisionX7_XMove_2", x=1.5, width=0.5)), section("track", coins("Coin")),
        section("track", gate("DivisionX8_XMove_3", x=-1.5, width=0.5)), section("track", gate("MultiplierX6_XMove_3")),
        section("track", gate("DivisionX9_ZMove_2")), section("track", gate("MultiplierX4_YMove_3")),
        section("track", coins(G, (-1, 1))), section("track", gate("MultiplierX7_ZMove_1")),
        section("track", gate("MultiplierX10"))]),
    ("Gap, pass, gap", hard(70), [
        section("track", coins(G)), section("track", gate("MultiplierX8")), gap(2.5), narrow(2.2, coins("Coin")),
        gap(2.5), section("track", gate("MultiplierX5")), narrow(2.0), gap(3.0),
        section("track", gate("DivisionX2_ZMove_2")), section("track", gate("MultiplierX6")),
        roof(ROOF, coins("GoldBar"))]),
    ("The whole catalogue of moving gates", rest(100), [
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX4")), section("track", gate("MultiplierX2_XMove_3")),
        section("track", gate("MultiplierX9_XMove_1")), section("track", gate("DivisionX6_XMove_2")),
        section("track", gate("MultiplierX10_YMove_1")), section("track", gate("DivisionX7_YMove_3")),
        section("track", gate("MultiplierX8_YMove_2")), section("track", gate("DivisionX10_ZMove_1")),
        section("track", gate("MultiplierX10_ZMove_3")), section("track", gate("DivisionX3_ZMove_3")),
        section("track", coins(G, (-1, 0, 1)))]),
    ("The long haul", hard(70), [
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX5")), section("track", coins("Coin")),
        section("track", pad("SpeedBoostForward")), gap(2.5), section("track", gate("MultiplierX4_XMove_1")),
        narrow(2.4, coins("Jewel")), section("track", gate("DivisionX4")), section("track", gate("MultiplierX10")),
        section("track", pad("SpeedBoostBackward")), roof(ROOF, coins("Gold_Coin_XYMove_2")),
        gap(2.0), section("track", gate("DivisionX5_YMove_2")), section("track", gate("MultiplierX3")),
        section("track", coins(G))]),
    ("The last stage: a finale of every idea", rest(100), [
        section("track", coins(G, (-1, 0, 1))), section("track", gate("MultiplierX10")),
        section("track", gate("MultiplierX3_XMove_2", x=-1.45, width=0.5), gate("DivisionX2_XMove_2", x=1.45, width=0.5)),
        gap(2.5), narrow(2.2, coins("Coin")), section("track", gate("MultiplierX6_YMove_3")),
        section("track", pad("SpeedBoostBackward")), section("track", gate("DivisionX8")),
        section("track", gate("MultiplierX9_ZMove_1")), gap(3.0), section("track", pad("SpeedBoostForward")),
        section("track", gate("MultiplierX2", width=0.35)), section("track", coins("Gold_Coin_YZMove_3")),
        section("track", gate("MultiplierX7")), section("track", coins("Jewel", (-1, 1)))]),
]


CURVE = [design for _, design, _ in STAGES]


def stage_list():
    write(os.path.join(DATA, "StageList.asset.json"),
          {"type": "StageCollidableDefinitionData",
           "fields": {"stageCollidableList": [stage(sections) for _, _, sections in STAGES]}})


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
