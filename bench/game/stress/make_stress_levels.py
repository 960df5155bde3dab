#!/usr/bin/env python3
"""Writes the stress levels: the soldier walks the whole length of the field, from one end to the
finish at the other, down a lane between two blocks of enemies that fight back (four riflemen to
one brute), past crates and barrels at the lane's edges.

Two layouts, each at one density whatever the count, so the cost of one enemy can be compared from
the smallest level to the largest:
- Stress_<N>: ten enemies to a 14 x 24 m field, one every 1.8 m of the walk, each a column further
  across, so neighbours stand about 3 m apart as in the most crowded shipped level (Level_18). More
  enemies take more fields side by side (the environment stretches across to hold them: 280 m wide
  at 200), filled outwards from the soldier's lane; the walk stays 20 m long, so the same enemies
  are near enough to fight at any count and the rest stand by further out.
- Stress_<N>_packed: 200 enemies to a field, shoulder to shoulder on a 1 m x 0.9 m grid (one every
  0.09 m of the walk): what a crowd costs when everyone is everyone's neighbour.

    bench/game/stress/make_stress_levels.py [--out bench/game/stress/levels] [COUNT ...]

Without counts it writes Stress_0 (the walk alone, the baseline), 10, 50, 100 and 200 in both
layouts. The documents are played with `pathstrike --chunk FILE` and measured by bench_game_stress.
"""
import argparse
import json
import math
import os

COUNTS = [0, 10, 50, 100, 200]
SPACINGS = {"": 1.8, "_packed": 0.09}  # m of walk per enemy in one field, by file suffix
FIELD_WIDTH = 14  # m, across X: one field, the environment's ground as authored
FIELD_LENGTH = 24.0  # m, along Z
START_Z, FINISH_Z = -10.0, 10.0
COLUMNS = [-5.8, -4.8, -3.8, -2.8, -1.8, 1.8, 2.8, 3.8, 4.8, 5.8]  # m, both sides of the lane
ROWS_FROM, ROWS_TO = -8.0, 10.0  # m, the enemies' stretch of the walk
ROWS_LENGTH = ROWS_TO - ROWS_FROM


def vec(x, y, z):
    return {"X": x, "Y": y, "Z": z}


def enemy(index, x, z):
    name = "Brute" if index % 5 == 4 else "Rifleman"
    toward_lane = -1.0 if x > 0 else 1.0
    return {
        "Type": 1, "Id": "enemyspawner", "MountPath": f"Chunk/Enemies/{name}{index}", "Pos": vec(x, 0, z),
        "RandSpawnRot": False,
        "SpawnEntryDatas": [{"EnemyName": name, "SpawnPoint": vec(0, 0, 0), "LookPoint": vec(toward_lane, 0, -0.3),
                             "WayPoints": []}],
    }


def props():
    placed = []
    for i, z in enumerate([-6.0, -2.0, 2.0, 6.0]):
        side = -1.0 if i % 2 == 0 else 1.0
        placed.append({"Type": 0, "Id": "crate", "MountPath": f"Chunk/Props/Crate{i}", "Pos": vec(side * 1.2, 0, z)})
        placed.append({"Type": 0, "Id": "barrel", "MountPath": f"Chunk/Props/Barrel{i}",
                       "Pos": vec(-side * 1.25, 0, z + 1.0)})
    return placed


def tile_offset(tile):
    """Tiles fill outwards from the soldier's lane: 0, +1, -1, +2, -2, ... fields across."""
    steps = (tile + 1) // 2
    return (steps if tile % 2 == 1 else -steps) * FIELD_WIDTH


def level(count, suffix):
    spacing = SPACINGS[suffix]
    per_tile = max(1, round(ROWS_LENGTH / spacing))
    tiles = max(1, math.ceil(count / per_tile))
    width = FIELD_WIDTH * (2 * (tiles // 2) + 1)  # an odd number of tiles keeps the lane in the middle
    objects = [
        {"Type": 2, "Id": "camerapoint", "MountPath": "Chunk/CameraPoint", "Pos": vec(0, 0, 0),
         "BoundsCenter": vec(0, 0, 0), "BoundsSize": vec(width, 2, FIELD_LENGTH)},
        {"Type": 0, "Id": "finishpoint", "MountPath": "Chunk/FinishPoint", "Pos": vec(0, 0, FINISH_Z)},
    ]
    objects += props()
    # Evenly along the walk in each tile, each one a column further across it.
    for i in range(count):
        tile, row = divmod(i, per_tile)
        column = COLUMNS[(i * 3) % len(COLUMNS)] + tile_offset(tile)
        objects.append(enemy(i, column, round(ROWS_FROM + (row + 0.5) * spacing, 3)))
    return {
        "Name": f"Stress_{count}{suffix}", "Size": {"X": width, "Y": FIELD_LENGTH}, "StartPos": vec(0, 0, START_Z),
        "GoalType": 7, "UseObjectNames": False, "StageStartDur": 0.5, "Tags": ["stress"], "LevelObjects": objects,
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels"))
    parser.add_argument("counts", nargs="*", type=int, default=COUNTS)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for suffix in SPACINGS:
        for count in args.counts:
            if count == 0 and suffix:
                continue  # one baseline serves both layouts
            path = os.path.join(args.out, f"Stress_{count}{suffix}.json")
            with open(path, "w") as out:
                json.dump(level(count, suffix), out, indent=1)
                out.write("\n")
            print(path)


if __name__ == "__main__":
    main()
