#!/usr/bin/env python3
"""Writes the stress levels: the soldier walks the whole length of the field, from one end to the
finish at the other, down a lane between two blocks of enemies that fight back (four riflemen to
one brute), past crates and barrels at the lane's edges. The enemies are spread over the whole
walk at any count, so a frame of the walk sees about the same share of them awake whatever their
number: the cost per enemy can be compared from the smallest level to the largest.

    bench/game/stress/make_stress_levels.py [--out bench/game/stress/levels] [COUNT ...]

Without counts it writes Stress_0 (the walk alone, the baseline), 10, 50, 100 and 200.
The documents are played with `pathstrike --chunk FILE` and measured by bench_game_stress.
"""
import argparse
import json
import os

COUNTS = [0, 10, 50, 100, 200]
FIELD_HALF_LENGTH = 12.0  # m, along Z (the field is 14 x 24)
START_Z, FINISH_Z = -10.0, 10.0
COLUMNS = [-5.8, -4.8, -3.8, -2.8, -1.8, 1.8, 2.8, 3.8, 4.8, 5.8]  # m, both sides of the lane
ROWS_FROM, ROWS_TO = -8.0, 10.0  # m, the enemies' stretch of the walk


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


def level(count):
    objects = [
        {"Type": 2, "Id": "camerapoint", "MountPath": "Chunk/CameraPoint", "Pos": vec(0, 0, 0),
         "BoundsCenter": vec(0, 0, 0), "BoundsSize": vec(14, 2, 2 * FIELD_HALF_LENGTH)},
        {"Type": 0, "Id": "finishpoint", "MountPath": "Chunk/FinishPoint", "Pos": vec(0, 0, FINISH_Z)},
    ]
    objects += props()
    # Evenly along the walk whatever the count, each one a column further across the field.
    step = (ROWS_TO - ROWS_FROM) / max(1, count)
    for i in range(count):
        column = COLUMNS[(i * 3) % len(COLUMNS)]
        objects.append(enemy(i, column, round(ROWS_FROM + (i + 0.5) * step, 3)))
    return {
        "Name": f"Stress_{count}", "Size": {"X": 14, "Y": 2 * FIELD_HALF_LENGTH}, "StartPos": vec(0, 0, START_Z),
        "GoalType": 7, "UseObjectNames": False, "StageStartDur": 0.5, "Tags": ["stress"], "LevelObjects": objects,
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels"))
    parser.add_argument("counts", nargs="*", type=int, default=COUNTS)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for count in args.counts:
        path = os.path.join(args.out, f"Stress_{count}.json")
        with open(path, "w") as out:
            json.dump(level(count), out, indent=1)
            out.write("\n")
        print(path)


if __name__ == "__main__":
    main()
