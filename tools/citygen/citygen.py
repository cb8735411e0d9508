#!/usr/bin/env python3
"""Writes the ten level files (assets/scenes/levels/Level1.json .. Level10.json): one district of the
city each, with its streets, buildings, water, rooftop hazards, props and the level's objective points.

    python3 tools/citygen/citygen.py            write the files
    python3 tools/citygen/citygen.py --check    write nothing; fail unless the files on disk are what
                                                this script writes and every level can be walked

Every layout is checked before it is written: a grid flood fill over the building and water
footprints must reach each portal opening and the completion point from the wolf's spawn point, and
the script stops with a message naming the level and the point when one cannot be reached.
Standard library only, so it runs anywhere the game builds.
"""
import argparse
import heapq
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LEVELS_DIR = ROOT / "assets" / "scenes" / "levels"

WATER_LAYER = 13  # water and the helicopter's no-fly volumes share it: both end the attempt
WOLF_RADIUS = 0.5
WOLF_REACH = 4.0  # highest a wolf's body gets, jumping; a hazard volume starts above it
PAVEMENT = 2.5  # kerbside strip between a street's edge and the buildings
EDGE_DEPTH = 26  # depth of the ring of blocks outside the outermost streets
LOT_MIN, LOT_MAX = 10, 17  # building frontages, metres
PLINTH = 3.2  # the glazed ground floor of every building

ASPHALT = [0.21, 0.21, 0.23, 1]
LANE_MARK = [0.86, 0.8, 0.42, 1]
KERB = [0.63, 0.62, 0.6, 1]
PARK_GRASS = [0.33, 0.52, 0.27, 1]
# The portal's rings throb and swell a little; the beacon throbs faster, so the goal reads as the goal.
PORTAL_PULSE = {"type": "Pulse", "period": 1.6, "low": 0.45, "swell": 0.06}
BEACON_PULSE = {"type": "Pulse", "period": 1.0, "low": 0.3}
# Points the player at where the next wave will come from while it is off screen.
SPAWN_POINT_INDICATOR = {"type": "OffScreenIndicatorManager", "indicatorType": "SpwanPoint", "showOnScreen": False,
                         "pointerRoll": 45}
PLAZA = [0.71, 0.66, 0.57, 1]
WATER = [0.16, 0.42, 0.74, 1]
RIM = [0.5, 0.5, 0.47, 1]
GLASS = [0.3, 0.37, 0.46, 1]
PORTAL_GLOW = [0.78, 0.35, 1.0, 1]
BEACON_GLOW = [0.3, 1.0, 0.55, 1]
LAMP_GLOW = [1.0, 0.9, 0.62, 1]
WARNING_LIGHT = [1.0, 0.12, 0.08, 1]
PAD = [0.28, 0.28, 0.3, 1]
PAD_MARK = [0.95, 0.8, 0.15, 1]
HILL_GREENS = [[0.36, 0.5, 0.3, 1], [0.4, 0.53, 0.33, 1], [0.33, 0.46, 0.29, 1]]
CAR_COLOURS = [[0.7, 0.12, 0.1, 1], [0.15, 0.3, 0.6, 1], [0.85, 0.85, 0.82, 1], [0.12, 0.12, 0.13, 1],
               [0.75, 0.6, 0.15, 1], [0.25, 0.45, 0.3, 1]]

PALETTES = {
    "brick": [[0.62, 0.33, 0.26, 1], [0.7, 0.45, 0.33, 1], [0.82, 0.75, 0.6, 1], [0.55, 0.28, 0.22, 1],
              [0.76, 0.68, 0.55, 1]],
    "harbour": [[0.55, 0.58, 0.6, 1], [0.45, 0.5, 0.55, 1], [0.66, 0.55, 0.42, 1], [0.7, 0.7, 0.66, 1],
                [0.52, 0.35, 0.28, 1]],
    "concrete": [[0.68, 0.68, 0.66, 1], [0.58, 0.6, 0.63, 1], [0.78, 0.76, 0.7, 1], [0.48, 0.52, 0.58, 1],
                 [0.62, 0.58, 0.52, 1]],
    "residential": [[0.88, 0.82, 0.7, 1], [0.78, 0.5, 0.4, 1], [0.7, 0.76, 0.8, 1], [0.9, 0.88, 0.82, 1],
                    [0.66, 0.72, 0.58, 1]],
    "sandstone": [[0.82, 0.7, 0.52, 1], [0.74, 0.62, 0.45, 1], [0.88, 0.8, 0.64, 1], [0.66, 0.5, 0.38, 1],
                  [0.8, 0.76, 0.7, 1]],
    "industrial": [[0.5, 0.5, 0.48, 1], [0.6, 0.42, 0.32, 1], [0.42, 0.46, 0.5, 1], [0.66, 0.64, 0.58, 1],
                   [0.55, 0.52, 0.4, 1]],
    "glass": [[0.45, 0.58, 0.7, 1], [0.6, 0.66, 0.72, 1], [0.35, 0.45, 0.55, 1], [0.75, 0.78, 0.8, 1],
              [0.5, 0.55, 0.58, 1]],
}


def r2(v):
    """Rounded so the files stay short and stable."""
    v = round(v + 0.0, 2)
    return int(v) if v == int(v) else v


def vec(*v):
    return [r2(x) for x in v]


def shape(kind, size, center, color, emissive=False):
    c = {"type": "MeshRenderer"}
    if kind != "box":
        c["shape"] = kind
    c["size"] = vec(*size)
    c["center"] = vec(*center)
    c["color"] = color
    if emissive:
        c["emissive"] = True
    return c


def obj(name, position, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    o["position"] = vec(*position)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


class Rect:
    def __init__(self, x0, x1, z0, z1):
        self.x0, self.x1, self.z0, self.z1 = min(x0, x1), max(x0, x1), min(z0, z1), max(z0, z1)

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def d(self):
        return self.z1 - self.z0

    @property
    def cx(self):
        return (self.x0 + self.x1) / 2

    @property
    def cz(self):
        return (self.z0 + self.z1) / 2

    def grown(self, m):
        return Rect(self.x0 - m, self.x1 + m, self.z0 - m, self.z1 + m)

    def contains(self, x, z):
        return self.x0 <= x <= self.x1 and self.z0 <= z <= self.z1

    def overlaps(self, o):
        return self.x0 < o.x1 and o.x0 < self.x1 and self.z0 < o.z1 and o.z0 < self.z1

    def distance(self, x, z):
        dx = max(self.x0 - x, 0, x - self.x1)
        dz = max(self.z0 - z, 0, z - self.z1)
        return math.hypot(dx, dz)


def segment_distance(rect, a, b):
    """Nearest distance between a rectangle and the segment a-b (sampled: segments are short)."""
    n = max(2, int(math.dist(a, b)))
    return min(rect.distance(a[0] + (b[0] - a[0]) * t / n, a[1] + (b[1] - a[1]) * t / n) for t in range(n + 1))


class LayoutError(Exception):
    pass


# ---------------------------------------------------------------------------------------------------
# The districts. Streets run along the listed x and z lines; points stand on streets (most at
# crossings). `blocks` names blocks by (column, row) counted from the west and south edge blocks
# (0 is the ring block outside the first street). `keep_clear` lists circles and segments (x, z, r) or
# ((x0, z0), (x1, z1), r) that no building may touch: where existing play needs open sky.
LEVELS = [
    dict(n=1, palette="brick", heights=(6, 20), seed=11,
         xs=[-120, -80, -40, 0, 40], zs=[-80, -40, 0, 40],
         spawn=(-80, -60, 0), portals=[(-40, -40)], complete=(0, -40),
         enemy_points=[(-38.19, 5, -33.24), (-42.07, 8, -47.73)],
         water=[("level1Water", -100, -60, 8, 8)],
         blocks={(1, 1): "pond", (2, 1): "reserve", (4, 3): "park", (2, 2): "plaza"},
         # the drones' fight over the portal and their chase to the spawn, the landing roof's lot,
         # the helicopter's authored drop point and the spot other tests put it down on
         keep_clear=[(-40, -40, 26), ((-40, -40), (-80, -60), 14), (20, 30, 14), (40, -60, 10)],
         reserve=Rect(-72, -52, -72, -52), include="levels/Level1Rooftops.json",
         hazards=2),
    dict(n=2, palette="harbour", heights=(6, 16), seed=22,
         xs=[-20, 20, 60, 100], zs=[-100, -60, -20, 20, 60],
         spawn=(40, -60, 0), portals=[(60, 20)], complete=(-20, 60),
         water=[("level2Water", 40, -121, 150, 18), ("level2Water2", 80, -40, 18, 14)],
         blocks={(1, 0): "quay", (2, 0): "quay", (3, 0): "quay", (0, 0): "quay", (4, 0): "quay",
                 (3, 2): "pond", (1, 3): "plaza"},
         exits=("north", "east", "west"), hazards=2),
    dict(n=3, palette="concrete", heights=(14, 40), seed=33,
         xs=[-100, -60, -20, 20, 60, 100], zs=[-60, -20, 20, 60, 100],
         spawn=(-100, 100, 90), portals=[(-60, 60), (20, 20), (60, -20)], complete=(100, -60),
         water=[("level3Water", -40, 0, 14, 14)],
         blocks={(3, 2): "plaza", (2, 2): "pond", (5, 4): "park"},
         hazards=4),
    dict(n=4, palette="residential", heights=(6, 11), seed=44, street=10,
         xs=[-90, -54, -18, 18, 54, 90], zs=[-90, -54, -18, 18, 54, 90],
         spawn=(-90, -90, 0), portals=[(-18, -54), (54, 18)], complete=(90, 90),
         water=[("level4Water", 36, -36, 16, 12), ("level4Water2", -72, 36, 12, 16)],
         blocks={(4, 2): "pond", (1, 4): "pond", (2, 3): "park", (4, 5): "park", (3, 1): "park"},
         trees_on_pavement=True, hazards=2),
    dict(n=5, palette="sandstone", heights=(10, 24), seed=55,
         xs=[-100, -56, -12, 32, 76], zs=[-80, -36, 8, 52, 96],
         spawn=(-100, 96, 90), portals=[(-12, 52), (76, 8)], complete=(32, -80),
         water=[("level5Water", -78, 30, 26, 6), ("level5Water2", 10, 30, 26, 6), ("level5Water3", 54, -14, 26, 6)],
         blocks={(1, 2): "canal", (3, 2): "canal", (4, 1): "canal", (2, 3): "plaza"},
         hazards=3),
    dict(n=6, palette="industrial", heights=(6, 14), seed=66,
         xs=[-110, -55, 0, 55, 110], zs=[-100, -50, 0, 50, 100],
         spawn=(110, 50, 270), portals=[(55, -50), (-55, -50)], complete=(-110, 50),
         water=[("level6Water", 27, 25, 30, 14), ("level6Water2", -82, -75, 14, 22)],
         blocks={(3, 3): "pond", (1, 1): "pond", (2, 2): "plaza"},
         chimneys=True, hazards=6),
    dict(n=7, palette="brick", heights=(8, 30), seed=77,
         xs=[-120, -84, -48, -12, 24, 60, 96], zs=[-100, -64, -28, 8, 44, 80],
         spawn=(96, -100, 0), portals=[(60, 44), (-48, 80), (-84, -28)], complete=(-12, -100),
         water=[("level7Water", 6, 26, 16, 16), ("level7Water2", -102, 26, 14, 16)],
         blocks={(4, 4): "pond", (1, 4): "pond", (3, 2): "plaza", (6, 2): "park"},
         hazards=5),
    dict(n=8, palette="glass", heights=(20, 40), seed=88, street=14,
         xs=[-100, -55, -10, 35, 80], zs=[-100, -55, -10, 35, 80],
         spawn=(80, -100, 270), portals=[(-10, -55), (35, 80)], complete=(-100, -100),
         water=[("level8Water", 12, 12, 18, 18)],
         blocks={(3, 3): "pond", (2, 2): "plaza", (1, 4): "plaza"},
         hazards=6),
    dict(n=9, palette="sandstone", heights=(8, 32), seed=99,
         xs=[-110, -70, -30, 10, 50, 90], zs=[-110, -70, -30, 10, 50, 90],
         spawn=(-110, -110, 90), portals=[(50, -70), (90, 50)], complete=(-110, -30),
         water=[("level9Water", 125, -10, 22, 230), ("level9Water2", -50, -10, 14, 14), ("level9Water3", 30, 70, 14, 12)],
         blocks={(6, 1): "quay", (6, 2): "quay", (6, 3): "quay", (6, 4): "quay", (6, 5): "quay",
                 (6, 0): "quay", (6, 6): "quay", (2, 3): "pond", (4, 5): "pond", (3, 4): "plaza"},
         exits=("north", "south", "west"), hazards=5),
    dict(n=10, palette="concrete", heights=(8, 40), seed=110,
         xs=[-120, -80, -40, 0, 40, 80, 120], zs=[-120, -80, -40, 0, 40, 80, 120],
         spawn=(120, -120, 270), portals=[(-80, -80), (80, 120)], complete=(-120, 120),
         water=[("level10Water", 20, -20, 26, 5), ("level10Water2", -60, 60, 14, 14), ("level10Water3", 100, 60, 5, 26)],
         blocks={(4, 3): "canal", (2, 5): "pond", (6, 4): "canal", (4, 4): "plaza", (1, 2): "park"},
         chimneys=True, hazards=7),
]


class Level:
    def __init__(self, spec):
        self.s = spec
        self.n = spec["n"]
        self.rng = random.Random(spec["seed"])
        self.street = spec.get("street", 12)
        self.xs, self.zs = spec["xs"], spec["zs"]
        self.buildings = []  # (name, Rect, height)
        self.waters = []  # (name, Rect)
        self.hazards = []  # (name, x, z, bottom, height)
        self.props = []
        self.keep_clear = spec.get("keep_clear", [])
        self.reserve = spec.get("reserve")
        sx, sz, _ = spec["spawn"]
        self.points = [(f"level{self.n}WolfSpwanPoint", sx, sz)]
        names = self.portal_names()
        for name, (x, z) in zip(names, spec["portals"]):
            self.points.append((name, x, z))
        self.points.append((f"level{self.n}CompleteSpwaner",) + tuple(spec["complete"]))
        for name, x, z, w, d in spec.get("water", []):
            self.waters.append((name, Rect(x - w / 2, x + w / 2, z - d / 2, z + d / 2)))

    def portal_names(self):
        count = len(self.s["portals"])
        base = f"level{self.n}EnmiesOpenPortal"
        return [base] if count == 1 else [f"{base}{k + 1}" for k in range(count)]

    # -- the street grid ------------------------------------------------------------------------------
    def half(self):
        return self.street / 2

    def city_rect(self):
        h = self.half()
        return Rect(self.xs[0] - h, self.xs[-1] + h, self.zs[0] - h, self.zs[-1] + h)

    def block_edges(self, lines):
        h = self.half()
        edges = [(lines[0] - h - EDGE_DEPTH, lines[0] - h)]
        edges += [(a + h, b - h) for a, b in zip(lines, lines[1:])]
        edges.append((lines[-1] + h, lines[-1] + h + EDGE_DEPTH))
        return edges

    def exit_roads(self):
        """Roads leave the district along its middle streets, off into the countryside."""
        mx, mz = self.xs[len(self.xs) // 2], self.zs[len(self.zs) // 2]
        h, far = self.half(), 330
        roads = {"north": Rect(mx - h, mx + h, self.zs[-1], self.zs[-1] + far),
                 "south": Rect(mx - h, mx + h, self.zs[0] - far, self.zs[0]),
                 "east": Rect(self.xs[-1], self.xs[-1] + far, mz - h, mz + h),
                 "west": Rect(self.xs[0] - far, self.xs[0], mz - h, mz + h)}
        return [roads[k] for k in self.s.get("exits", ("north", "south", "east", "west"))]

    def street_rects(self):
        h, c = self.half(), self.city_rect()
        return ([Rect(x - h, x + h, c.z0, c.z1) for x in self.xs] + [Rect(c.x0, c.x1, z - h, z + h) for z in self.zs]
                + self.exit_roads())

    def clear_of_play(self, rect):
        for k in self.keep_clear:
            if isinstance(k[0], tuple):
                if segment_distance(rect, k[0], k[1]) < k[2]:
                    return False
            elif rect.distance(k[0], k[1]) < k[2]:
                return False
        if self.reserve and rect.overlaps(self.reserve.grown(2)):
            return False
        if any(rect.overlaps(w.grown(1)) for _, w in self.waters):
            return False
        if any(rect.overlaps(r) for r in self.exit_roads()):
            return False
        return all(rect.distance(x, z) > 8 for _, x, z in self.points)

    # -- content --------------------------------------------------------------------------------------
    def build(self):
        self.streets = self.make_streets()
        self.blocks, self.green = [], []
        for i, (x0, x1) in enumerate(self.block_edges(self.xs)):
            for j, (z0, z1) in enumerate(self.block_edges(self.zs)):
                self.make_block(i, j, Rect(x0, x1, z0, z1))
        if self.green:
            self.blocks.append(obj(f"level{self.n}Greens", (0, 0, 0), self.green, tag="roadandfloor"))
        self.make_hazards()
        self.choose_pads()
        self.make_street_props()
        self.make_outskirts()

    def make_streets(self):
        h = self.half()
        out = []
        c = self.city_rect()
        k = 0
        for x in self.xs:
            k += 1
            out.append(obj(f"street{k}", (x, 0, c.cz), [shape("box", (self.street, 0.02, c.d), (0, 0.01, 0), ASPHALT)],
                           tag="roadandfloor"))
        for z in self.zs:
            k += 1
            out.append(obj(f"street{k}", (c.cx, 0, z), [shape("box", (c.w, 0.02, self.street), (0, 0.012, 0), ASPHALT)],
                           tag="roadandfloor"))
        for r in self.exit_roads():
            k += 1
            out.append(obj(f"street{k}", (r.cx, 0, r.cz), [shape("box", (r.w, 0.02, r.d), (0, 0.01, 0), ASPHALT)],
                           tag="roadandfloor"))
        # centre lines between crossings: a lighter mark down every stretch of road
        marks = []
        for x in self.xs:
            for a, b in zip(self.zs, self.zs[1:]):
                marks.append(shape("box", (0.25, 0.02, b - a - self.street - 2), (x, 0.03, (a + b) / 2), LANE_MARK))
        for z in self.zs:
            for a, b in zip(self.xs, self.xs[1:]):
                marks.append(shape("box", (b - a - self.street - 2, 0.02, 0.25), ((a + b) / 2, 0.03, z), LANE_MARK))
        out.append(obj(f"level{self.n}LaneMarks", (0, 0, 0), marks, tag="roadandfloor"))
        return out

    def make_block(self, i, j, rect):
        kind = self.s["blocks"].get((i, j), "build")
        name = f"level{self.n}Block{i}_{j}"
        inner = rect.grown(-PAVEMENT)
        ground = None
        if kind in ("build", "canal", "plaza", "quay"):
            ground = shape("box", (rect.w, 0.1, rect.d), (0, 0.05, 0), PLAZA if kind == "plaza" else KERB)
        elif kind in ("park", "pond"):
            ground = shape("box", (rect.w, 0.06, rect.d), (0, 0.03, 0), PARK_GRASS)
        if self.reserve and rect.overlaps(self.reserve):
            ground = None  # the landing roof's lot is left to its own file
        if ground:
            self.blocks.append(obj(name, (rect.cx, 0, rect.cz), [ground], tag="roadandfloor"))
        if kind in ("build", "quay"):
            self.make_lots(inner, kind)
        if kind == "canal":
            for part in self.beside_water(inner):
                self.make_lots(part, kind)
        if kind in ("park", "pond"):
            self.make_trees(inner, 5 if kind == "park" else 3)
        if kind == "plaza":
            self.make_trees(inner, 2)

    def beside_water(self, inner):
        """The banks of a canal through a block: the strips on either side of it."""
        for _, w in self.waters:
            if not w.overlaps(inner):
                continue
            if w.w >= w.d:
                return [Rect(inner.x0, inner.x1, inner.z0, w.z0 - 1), Rect(inner.x0, inner.x1, w.z1 + 1, inner.z1)]
            return [Rect(inner.x0, w.x0 - 1, inner.z0, inner.z1), Rect(w.x1 + 1, inner.x1, inner.z0, inner.z1)]
        return [inner]

    def make_lots(self, inner, kind):
        if inner.w < 8 or inner.d < 8:
            return
        lo, hi = self.s["heights"]
        if kind == "quay":
            lo, hi = 6, 10  # sheds on the waterfront
        rows = 2 if inner.d >= 22 else 1
        cols = 2 if inner.w >= 22 else 1
        # along the longer side, lots of varied frontage; across it one or two rows back to back
        along_x = inner.w >= inner.d
        length = inner.w if along_x else inner.d
        depth_rows = rows if along_x else cols
        cuts = [0.0]
        while length - cuts[-1] > LOT_MAX:
            cuts.append(cuts[-1] + self.rng.uniform(LOT_MIN, LOT_MAX))
        cuts.append(length)
        if len(cuts) > 2 and cuts[-1] - cuts[-2] < LOT_MIN - 3:
            cuts.pop(-2)
        for a, b in zip(cuts, cuts[1:]):
            for r in range(depth_rows):
                if along_x:
                    span = inner.d / depth_rows
                    lot = Rect(inner.x0 + a, inner.x0 + b, inner.z0 + r * span, inner.z0 + (r + 1) * span)
                else:
                    span = inner.w / depth_rows
                    lot = Rect(inner.x0 + r * span, inner.x0 + (r + 1) * span, inner.z0 + a, inner.z0 + b)
                if not self.clear_of_play(lot):
                    self.plant(lot)
                    continue
                if self.rng.random() < 0.08:
                    continue  # a yard, a car park: not every lot is built on
                inset = self.rng.choice([0, 0, 0.5, 1.0])
                lot = lot.grown(-inset)
                # towers stand in the middle of the district, low houses at its edge
                c = self.city_rect()
                centrality = 1 - min(1, math.hypot(lot.cx - c.cx, lot.cz - c.cz) / (0.6 * max(c.w, c.d)))
                height = lo + (hi - lo) * min(1, max(0, self.rng.uniform(-0.15, 0.45) + 0.7 * centrality))
                height = max(6, round(height))
                self.buildings.append((f"level{self.n}Building{len(self.buildings) + 1}", lot, height))

    def plant(self, lot):
        """A lot kept open for play is a little green instead: trees have no colliders."""
        if self.reserve and lot.overlaps(self.reserve.grown(3)):
            return
        if any(lot.overlaps(w.grown(2)) for _, w in self.waters) or any(lot.overlaps(r) for r in self.exit_roads()):
            return
        self.green.append(shape("box", (lot.w, 0.04, lot.d), (lot.cx, 0.1, lot.cz), PARK_GRASS))
        self.add_tree(lot.cx + self.rng.uniform(-2, 2), lot.cz + self.rng.uniform(-2, 2))

    def make_trees(self, inner, count):
        for _ in range(count * 2):
            x = self.rng.uniform(inner.x0 + 2, inner.x1 - 2)
            z = self.rng.uniform(inner.z0 + 2, inner.z1 - 2)
            if any(w.grown(2.5).contains(x, z) for _, w in self.waters):
                continue
            if self.reserve and self.reserve.grown(3).contains(x, z):
                continue
            self.add_tree(x, z)
            count -= 1
            if count == 0:
                return

    def add_tree(self, x, z):
        k = len(self.props) + 1
        crown = self.rng.uniform(2.6, 4.2)
        trunk = self.rng.uniform(1.8, 2.8)
        green = self.rng.choice([[0.22, 0.45, 0.2, 1], [0.27, 0.5, 0.22, 1], [0.2, 0.4, 0.24, 1]])
        self.props.append(obj(f"level{self.n}Tree{k}", (x, 0, z), [
            shape("cylinder", (0.35, trunk, 0.35), (0, trunk / 2, 0), [0.4, 0.28, 0.18, 1]),
            shape("sphere", (crown, crown * 1.1, crown), (0, trunk + crown * 0.4, 0), green)]))

    def make_hazards(self):
        """Masts (or chimneys) on the tallest roofs, each inside a no-fly volume from its roof up."""
        tall = sorted(self.buildings, key=lambda b: (-b[2], b[0]))
        chimneys = self.s.get("chimneys", False)
        self.rooftops = {}
        for name, lot, height in tall[: self.s["hazards"]]:
            k = len(self.hazards) + 1
            x, z = lot.cx + self.rng.uniform(-2, 2), lot.cz + self.rng.uniform(-2, 2)
            chimney = chimneys and k % 2 == 0
            stack = self.rng.uniform(10, 16) if chimney else self.rng.uniform(14, 22)
            volume = stack + 12
            parts = []
            if chimney:
                parts.append(shape("cylinder", (2.2, stack, 2.2), (0, stack / 2, 0), [0.52, 0.3, 0.24, 1]))
                parts.append(shape("cylinder", (2.5, 0.8, 2.5), (0, stack - 0.4, 0), [0.2, 0.2, 0.2, 1]))
            else:
                parts.append(shape("cylinder", (0.35, stack, 0.35), (0, stack / 2, 0), [0.75, 0.75, 0.78, 1]))
                parts.append(shape("box", (1.6, 0.15, 0.15), (0, stack * 0.7, 0), [0.75, 0.75, 0.78, 1]))
                parts.append(shape("box", (0.15, 0.15, 1.6), (0, stack * 0.45, 0), [0.75, 0.75, 0.78, 1]))
            parts.append(shape("box", (0.6, 0.6, 0.6), (0, stack + 0.3, 0), WARNING_LIGHT, True))
            parts.append(shape("box", (0.45, 0.45, 0.45), (0, stack * 0.5, 0), WARNING_LIGHT, True))
            parts.append({"type": "BoxCollider", "isTrigger": True, "size": vec(5, volume, 5),
                          "center": vec(0, volume / 2, 0)})
            hname = f"level{self.n}Hazard{k}"
            self.hazards.append((hname, x, z, height, volume))
            self.rooftops[name] = obj(hname, (x, height, z), parts, layer=WATER_LAYER)

    def choose_pads(self):
        """A few low, roomy roofs get a landing pad, spread over the district."""
        ceiling = max(14, min(b[2] for b in self.buildings) + 4)  # a district of towers pads its lowest
        low = [b for b in self.buildings
               if b[2] <= ceiling and b[1].w >= 10 and b[1].d >= 10 and b[0] not in self.rooftops]
        self.rng.shuffle(low)
        self.pads = set()
        for name, lot, _ in low:
            if len(self.pads) == 4:
                break
            if all(math.hypot(lot.cx - o.cx, lot.cz - o.cz) > 40 for n, o, _ in self.buildings if n in self.pads):
                self.pads.add(name)

    def make_street_props(self):
        h = self.half()
        c = self.city_rect()
        spacing = 34
        k = 0
        # lamps on alternate kerbs of every street, cars parked in its outer lane
        for x in self.xs:
            z = c.z0 + 8
            while z < c.z1 - 8:
                k += 1
                side = 1 if k % 2 else -1
                self.add_lamp(x + side * (h + 0.8), z)
                if self.rng.random() < 0.35:
                    self.add_car(x - side * (h - 1.4), z + spacing / 2, 0)
                z += spacing
        for z in self.zs:
            x = c.x0 + 8
            while x < c.x1 - 8:
                k += 1
                side = 1 if k % 2 else -1
                self.add_lamp(x, z + side * (h + 0.8))
                if self.rng.random() < 0.35:
                    self.add_car(x + spacing / 2, z - side * (h - 1.4), 90)
                x += spacing
        if self.s.get("trees_on_pavement"):
            for _, lot, _ in self.buildings[::3]:
                if not self.near_play(lot.x0 - 1.3, lot.cz, 8):
                    self.add_tree(lot.x0 - 1.3, lot.cz)

    def near_play(self, x, z, r):
        """Near an objective point, on the landing roof's lot, or out in a crossing street."""
        h = self.half() + 1
        if any(abs(x - lx) < h for lx in self.xs) and any(abs(z - lz) < h for lz in self.zs):
            return True
        if self.reserve and self.reserve.grown(2).contains(x, z):
            return True
        return any(math.hypot(x - px, z - pz) < r for _, px, pz in self.points)

    def add_lamp(self, x, z):
        if self.near_play(x, z, 8) or any(b.grown(0.3).contains(x, z) for _, b, _ in self.buildings):
            return
        self.props.append(obj(f"level{self.n}Lamp{len(self.props) + 1}", (x, 0, z), [
            shape("box", (0.16, 5.2, 0.16), (0, 2.6, 0), [0.2, 0.21, 0.23, 1]),
            shape("box", (0.5, 0.3, 0.5), (0, 5.3, 0), LAMP_GLOW, True)]))

    def add_car(self, x, z, yaw):
        if self.near_play(x, z, 14):
            return
        paint = self.rng.choice(CAR_COLOURS)
        self.props.append(obj(f"level{self.n}Car{len(self.props) + 1}", (x, 0, z), [
            shape("box", (1.8, 0.75, 4.2), (0, 0.55, 0), paint),
            shape("box", (1.6, 0.6, 2.2), (0, 1.2, -0.2), [0.16, 0.2, 0.26, 1]),
            shape("box", (1.9, 0.6, 0.7), (0, 0.3, 1.3), [0.08, 0.08, 0.08, 1]),
            shape("box", (1.9, 0.6, 0.7), (0, 0.3, -1.3), [0.08, 0.08, 0.08, 1])],
            rotation=[0, yaw, 0]))

    def make_outskirts(self):
        """Woods and low hills around the district, so the city sits in a countryside."""
        c = self.city_rect().grown(EDGE_DEPTH + 18)
        roads = [r.grown(4) for r in self.exit_roads()]
        placed = 0
        while placed < 14:
            a = self.rng.uniform(0, 2 * math.pi)
            dist = self.rng.uniform(0, 70)
            x = c.cx + math.cos(a) * (c.w / 2 + dist)
            z = c.cz + math.sin(a) * (c.d / 2 + dist)
            if c.contains(x, z) or any(r.contains(x, z) for r in roads):
                continue
            if any(w.grown(3).contains(x, z) for _, w in self.waters):
                continue
            self.add_tree(x, z)
            placed += 1
        for k in range(10):
            a = 2 * math.pi * (k + self.rng.uniform(0.1, 0.9)) / 10
            dist = self.rng.uniform(300, 380)
            w = self.rng.uniform(80, 150)
            ht = self.rng.uniform(18, 45)
            self.props.append(obj(f"level{self.n}Hill{k + 1}", (c.cx + math.cos(a) * dist, 0, c.cz + math.sin(a) * dist),
                                  [shape("sphere", (w, ht * 2, w * self.rng.uniform(0.6, 1.0)), (0, 0, 0),
                                         self.rng.choice(HILL_GREENS))]))

    # -- objects --------------------------------------------------------------------------------------
    def building_object(self, name, lot, height):
        palette = PALETTES[self.s["palette"]]
        wall = self.rng.choice(palette)
        roof = [r2(v * 0.72) for v in wall[:3]] + [1]
        # Shopfronts, walls and cornice stacked, not overlaid: every wall pixel is drawn once, which
        # is what a software renderer can afford. The cornice's top is the roof a helicopter lands on.
        body = height - PLINTH - 0.5
        parts = [
            {"type": "BoxCollider", "size": vec(lot.w, height, lot.d), "center": vec(0, height / 2, 0)},
            shape("box", (lot.w, PLINTH, lot.d), (0, PLINTH / 2, 0), GLASS),
            shape("box", (lot.w, body, lot.d), (0, PLINTH + body / 2, 0), wall),
            shape("box", (lot.w + 0.3, 0.5, lot.d + 0.3), (0, height - 0.25, 0), roof),
        ]
        children = []
        if name in self.rooftops:
            hz = self.rooftops[name]
            hz = dict(hz)
            hz["position"] = vec(hz["position"][0] - lot.cx, height, hz["position"][2] - lot.cz)
            children.append(hz)
        elif name in self.pads:
            # a pad on the low roofs that are clear for landing
            parts.append(shape("cylinder", (8, 0.04, 8), (0, height + 0.02, 0), PAD))
            parts.append(shape("box", (0.6, 0.02, 3.6), (-1, height + 0.05, 0), PAD_MARK))
            parts.append(shape("box", (0.6, 0.02, 3.6), (1, height + 0.05, 0), PAD_MARK))
            parts.append(shape("box", (2, 0.02, 0.5), (0, height + 0.05, 0), PAD_MARK))
        else:
            for _ in range(self.rng.randint(0, 2)):
                ax = self.rng.uniform(-lot.w / 2 + 2, lot.w / 2 - 2)
                az = self.rng.uniform(-lot.d / 2 + 2, lot.d / 2 - 2)
                parts.append(shape("box", (1.8, 1.1, 1.4), (ax, height + 0.55, az), [0.6, 0.62, 0.63, 1]))
        return obj(name, (lot.cx, 0, lot.cz), parts, children or None, tag="Buildings")

    def water_object(self, name, rect):
        parts = [{"type": "BoxCollider", "isTrigger": True, "size": vec(rect.w, 2, rect.d), "center": [0, 0.5, 0]}]
        children = [obj(f"{name}Surface", (0, 0, 0), [
            shape("box", (rect.w, 0.04, rect.d), (0, 0.12, 0), WATER),  # above the quay's paving
            shape("box", (rect.w + 1.2, 0.3, 0.6), (0, 0.15, rect.d / 2 + 0.3), RIM),
            shape("box", (rect.w + 1.2, 0.3, 0.6), (0, 0.15, -rect.d / 2 - 0.3), RIM),
            shape("box", (0.6, 0.3, rect.d), (rect.w / 2 + 0.3, 0.15, 0), RIM),
            shape("box", (0.6, 0.3, rect.d), (-rect.w / 2 - 0.3, 0.15, 0), RIM)])]
        return obj(name, (rect.cx, 0, rect.cz), parts, children, layer=WATER_LAYER)

    def spawn_point(self, name, position, yaw):
        """Every enemy spawn point is made here, so one line gives them all a component."""
        return obj(name, position, [SPAWN_POINT_INDICATOR], rotation=[0, r2(yaw % 360), 0])

    def enemy_points(self):
        authored = self.s.get("enemy_points")
        wave = {1: 2, 2: 4, 3: 2, 4: 3, 5: 4, 6: 5, 7: 3, 8: 5, 9: 6, 10: 6}[self.n]
        out = []
        for p, (px, pz) in enumerate(self.s["portals"]):
            for k in range(wave):
                if authored:
                    x, y, z = authored[p * wave + k]
                else:
                    a = 2 * math.pi * k / wave + 0.6 * p + 0.4
                    # four significant figures: what a spawn's trace line shows of its position
                    x, y, z = (float(f"{v:.4g}") for v in (px + 5 * math.cos(a), 4 + (k * 3 + p) % 5,
                                                           pz + 5 * math.sin(a)))
                yaw = 0 if authored else math.degrees(math.atan2(px - x, pz - z))
                out.append(self.spawn_point(f"spwanPoint{len(out) + 1}", (x, y, z), yaw))
        return out

    def portal_object(self, name, x, z, value, first, towards):
        yaw = round(math.degrees(math.atan2(x - towards[0], z - towards[1])) / 90) * 90
        radius, segments = 2.7, 16
        rings = []
        for turn in (0, 90):  # two rings across each other: a glowing loop seen from every street
            ring = []
            for k in range(segments):
                a = 2 * math.pi * k / segments
                ring.append(obj(f"{name}Glow{turn // 90 + 1}_{k + 1}", (radius * math.cos(a), 3 + radius * math.sin(a), 0),
                                [shape("box", (1.15, 0.32, 0.32), (0, 0, 0), PORTAL_GLOW, True)],
                                rotation=[0, 0, r2(math.degrees(a) + 90)]))
            rings.append(obj(f"{name}Ring{turn // 90 + 1}", (0, 0, 0), [PORTAL_PULSE], children=ring,
                             rotation=[0, turn, 0]))
        gate = obj(f"{name}Gate", (0, 0, 0), [
            shape("box", (0.7, 6.2, 0.7), (-3.3, 3.1, 0), [0.25, 0.22, 0.3, 1]),
            shape("box", (0.7, 6.2, 0.7), (3.3, 3.1, 0), [0.25, 0.22, 0.3, 1]),
            shape("box", (7.3, 0.7, 0.9), (0, 6.5, 0), [0.25, 0.22, 0.3, 1]),
            shape("sphere", (3.6, 3.6, 0.15), (0, 3, 0), [0.55, 0.25, 0.85, 1], True),
            shape("cylinder", (6, 0.04, 6), (0, 0.06, 0), [0.45, 0.2, 0.7, 1], True)],
            rings, rotation=[0, yaw % 360, 0])
        return obj(name, (x, 0, z), [
            {"type": "BoxCollider", "isTrigger": True, "size": [6, 4, 6], "center": [0, 1, 0]},
            {"type": "ParkPoint", "parkPointLevel": value}], [gate], active=first)

    def complete_object(self, name, x, z):
        return obj(name, (x, 0, z), [
            {"type": "BoxCollider", "isTrigger": True, "size": [6, 4, 6], "center": [0, 1, 0]},
            {"type": "ParkPoint", "parkPointLevel": f"level{self.n}CompletePoint"},
            shape("cylinder", (1.4, 60, 1.4), (0, 30, 0), BEACON_GLOW, True),  # taller than any tower
            shape("cylinder", (3.2, 0.3, 3.2), (0, 4, 0), BEACON_GLOW, True),
            shape("cylinder", (3.2, 0.3, 3.2), (0, 9, 0), BEACON_GLOW, True),
            shape("cylinder", (6, 0.04, 6), (0, 0.06, 0), [0.2, 0.7, 0.4, 1], True), BEACON_PULSE], active=False)

    def scene(self):
        n = self.n
        sx, sz, syaw = self.s["spawn"]
        children = [obj("streets", (0, 0, 0), children=self.streets),
                    obj(f"level{n}Blocks", (0, 0, 0), children=self.blocks)]
        if self.s.get("include"):
            children.append({"include": self.s["include"]})
        children.append(obj(f"level{n}Buildings", (0, 0, 0),
                            children=[self.building_object(*b) for b in self.buildings]))
        children.append(obj(f"level{n}Props", (0, 0, 0), children=self.props))
        children += [self.water_object(name, rect) for name, rect in self.waters]
        children.append(obj(f"level{n}WolfSpwanPoint", (sx, 0, sz), rotation=[0, syaw, 0]))
        children.append(obj(f"level{n}EnemiesSpwanPoints", (0, 0, 0), children=self.enemy_points()))
        previous = (sx, sz)
        for k, (name, (x, z)) in enumerate(zip(self.portal_names(), self.s["portals"])):
            children.append(self.portal_object(name, x, z, f"level{n}EnemySpwanPoint{k + 1}", k == 0, previous))
            previous = (x, z)
        cx, cz = self.s["complete"]
        children.append(self.complete_object(f"level{n}CompleteSpwaner", cx, cz))
        return {"name": f"Level{n}", "active": False, "position": [0, 0, 0], "children": children}

    # -- checks ---------------------------------------------------------------------------------------
    def check(self):
        """Raises LayoutError unless the wolf can walk the whole mission; returns the leg lengths."""
        if self.reserve:
            for name, rect in shapes_of(self.scene()):
                if rect.overlaps(self.reserve):
                    raise LayoutError(f"Level{self.n}: {name} reaches into the landing roof's lot")
        for name, lot, height in self.buildings:
            if not 6 <= height <= 40:
                raise LayoutError(f"Level{self.n}: {name} is {height} m tall")
            if self.reserve and lot.overlaps(self.reserve):
                raise LayoutError(f"Level{self.n}: {name} stands on the landing roof's lot")
        for name, rect in self.waters:
            if any(rect.overlaps(st) for st in self.street_rects()):
                raise LayoutError(f"Level{self.n}: {name} floods a street")
        for name, _, _, bottom, _ in self.hazards:
            if bottom < WOLF_REACH:
                raise LayoutError(f"Level{self.n}: hazard {name} starts at {bottom} m, within the wolf's reach")
        grid = WalkGrid(self.city_rect().grown(EDGE_DEPTH + 20),
                        [lot for _, lot, _ in self.buildings] + [w for _, w in self.waters])
        for name, x, z in self.points:
            if not grid.open(x, z):
                raise LayoutError(f"Level{self.n}: {name} at ({x}, {z}) is not on open ground")
        for sp in self.enemy_points():
            x, _, z = sp["position"]
            if any(lot.contains(x, z) for _, lot, _ in self.buildings):
                raise LayoutError(f"Level{self.n}: enemy spawn point {sp['name']} is inside a building")
        legs = []
        for (a, ax, az), (b, bx, bz) in zip(self.points, self.points[1:]):
            length = grid.route(ax, az, bx, bz)
            if length is None:
                raise LayoutError(f"Level{self.n}: {b} cannot be reached on foot from {a}")
            legs.append(length)
        return legs


def shapes_of(o, x=0.0, z=0.0):
    """(object name, ground rectangle) of every shape and volume under o, turned or not."""
    if "include" in o:
        return
    x, z = x + o["position"][0], z + o["position"][2]
    for c in o.get("components", []):
        if "size" in c:
            cx, _, cz = c.get("center", [0, 0, 0])
            reach = max(c["size"][0], c["size"][2]) / 2 + math.hypot(cx, cz) if o.get("rotation") else None
            if reach is not None:
                yield o["name"], Rect(x - reach, x + reach, z - reach, z + reach)
            else:
                sx, _, sz = c["size"]
                yield o["name"], Rect(x + cx - sx / 2, x + cx + sx / 2, z + cz - sz / 2, z + cz + sz / 2)
    for child in o.get("children", []):
        yield from shapes_of(child, x, z)


class WalkGrid:
    """One-metre cells; a cell is shut when the wolf's body at its centre would touch a footprint."""

    def __init__(self, area, footprints):
        self.x0, self.z0 = math.floor(area.x0), math.floor(area.z0)
        self.nx, self.nz = math.ceil(area.w) + 1, math.ceil(area.d) + 1
        self.shut = bytearray(self.nx * self.nz)
        for f in footprints:
            g = f.grown(WOLF_RADIUS)
            for i in range(max(0, math.ceil(g.x0 - self.x0)), min(self.nx, math.floor(g.x1 - self.x0) + 1)):
                for j in range(max(0, math.ceil(g.z0 - self.z0)), min(self.nz, math.floor(g.z1 - self.z0) + 1)):
                    self.shut[i * self.nz + j] = 1

    def cell(self, x, z):
        return round(x - self.x0), round(z - self.z0)

    def open(self, x, z):
        i, j = self.cell(x, z)
        return 0 <= i < self.nx and 0 <= j < self.nz and not self.shut[i * self.nz + j]

    def route(self, ax, az, bx, bz):
        """Shortest walk in metres (A* over 8 neighbours), or None."""
        start, goal = self.cell(ax, az), self.cell(bx, bz)
        best = {start: 0.0}
        todo = [(0.0, 0.0, start)]
        steps = [(1, 0, 1.0), (-1, 0, 1.0), (0, 1, 1.0), (0, -1, 1.0),
                 (1, 1, math.sqrt(2)), (1, -1, math.sqrt(2)), (-1, 1, math.sqrt(2)), (-1, -1, math.sqrt(2))]
        while todo:
            _, cost, (i, j) = heapq.heappop(todo)
            if (i, j) == goal:
                return round(cost)
            if cost > best[(i, j)]:
                continue
            for di, dj, step in steps:
                ni, nj = i + di, j + dj
                if not (0 <= ni < self.nx and 0 <= nj < self.nz) or self.shut[ni * self.nz + nj]:
                    continue
                if di and dj and (self.shut[ni * self.nz + j] or self.shut[i * self.nz + nj]):
                    continue  # no cutting corners
                c = cost + step
                if c < best.get((ni, nj), math.inf):
                    best[(ni, nj)] = c
                    dx, dz = abs(goal[0] - ni), abs(goal[1] - nj)
                    guess = max(dx, dz) + (math.sqrt(2) - 1) * min(dx, dz)
                    heapq.heappush(todo, (c + guess, c, (ni, nj)))
        return None


# ---------------------------------------------------------------------------------------------------
def dump(o, indent=0):
    """One object a line, children indented under it: short files that diff well."""
    pad = "  " * indent
    kids = o.get("children")
    head = {k: v for k, v in o.items() if k != "children"}
    if not kids:
        return pad + json.dumps(o, separators=(", ", ": "))
    text = json.dumps(head, separators=(", ", ": "))[:-1]
    inner = ",\n".join(dump(c, indent + 1) for c in kids)
    return f'{pad}{text}, "children": [\n{inner}\n{pad}]}}'


def generate():
    files, summary = {}, []
    for spec in LEVELS:
        level = Level(spec)
        level.build()
        legs = level.check()
        files[f"Level{level.n}.json"] = dump(level.scene()) + "\n"
        summary.append(f"Level{level.n}: {len(level.buildings)} buildings, {len(spec['portals'])} portal(s), "
                       f"{len(level.waters)} water, {len(level.hazards)} hazard volume(s), "
                       f"route {sum(legs)} m ({' + '.join(map(str, legs))})")
    return files, summary


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="verify the files on disk and the routes")
    ap.add_argument("--out", type=Path, default=LEVELS_DIR, help="folder for the level files")
    args = ap.parse_args()
    try:
        files, summary = generate()
    except LayoutError as e:
        sys.exit(f"citygen: {e}")
    stale = []
    for name, text in files.items():
        path = args.out / name
        if args.check:
            if not path.is_file() or path.read_text() != text:
                stale.append(name)
        else:
            path.write_text(text)
    print("\n".join(summary))
    if stale:
        sys.exit(f"citygen: {', '.join(stale)} in {args.out} differ from what the generator writes; "
                 "run tools/citygen/citygen.py")


if __name__ == "__main__":
    main()
