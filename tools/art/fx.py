#!/usr/bin/env python3
"""Writes the effect prefabs (Resources/FX/FX_*.json): a few picture quads each, animated by
one clip "Pop" that scales, moves, turns and fades them. Components other than the animation
(the effect's sound) are kept as the file has them.

Run from the repository root: python3 tools/art/fx.py"""

import json
import os

FX = os.path.join(os.path.dirname(__file__), "..", "..", "Resources", "FX")


def part(name, pic, size, pos=(0, 0, 0), rot=0, order=5, keys=None):
    """keys: property -> list of [time, value]."""
    return dict(name=name, pic=pic, size=size, pos=pos, rot=rot, order=order, keys=keys or {})


def appear(t0, t1, a_peak=1.0, hold=0.0):
    """Alpha: hidden until t0, full at once, fading out to t1."""
    k = [[0, 0]] if t0 > 0 else []
    k += [[t0, a_peak], [t0 + hold, a_peak], [t1, 0]]
    return dedupe(k)


def dedupe(keys):
    out = []
    for k in keys:
        if out and abs(out[-1][0] - k[0]) < 1e-6:
            out[-1] = k
        else:
            out.append(k)
    return out


def grow(t0, t1, s0, s1, axes="xy"):
    k = dedupe(([[0, s0]] if t0 > 0 else []) + [[t0, s0], [t1, s1]])
    return {f"localScale.{a}": k for a in axes}


def effects():
    e = {}
    # Hero 1: three quick sword cuts across the enemy, then a spark where they cross.
    cuts = []
    for i, (rot, t0, dy) in enumerate(((28, 0.0, 0.15), (-24, 0.1, -0.1), (70, 0.2, 0.0))):
        keys = {"localScale.x": dedupe(([[0, 0.1]] if t0 else []) + [[t0, 0.1], [t0 + 0.12, 1.25]]),
                "color.a": appear(t0, t0 + 0.35, 1, 0.1)}
        cuts.append(part(f"Cut{i}", "Pic/FX_Slash", [2.2, 1.1], (0, dy, 0), rot, 6 + i, keys))
    spark = {**grow(0.22, 0.5, 0.2, 1.3), "color.a": appear(0.22, 0.6, 1, 0.08), "localEulerAngles.z": [[0.22, 0], [0.6, 60]]}
    e["FX_Katana"] = (0.7, cuts + [part("Spark", "Pic/FX_Spark", [0.9, 0.9], (0, 0, -0.01), 0, 9, spark)])

    # Hero 2: green crosses rise from the bar, a ring spreads; the cure adds a pale wash.
    def heal(color_pic, ring):
        ps = [part("Ring", ring, [1.6, 1.6], (0, 0, 0), 0, 5, {**grow(0, 0.5, 0.3, 1.8), "color.a": appear(0, 0.6, 0.9)})]
        for i, (x, t0) in enumerate(((-1.2, 0.0), (0.0, 0.12), (1.2, 0.24), (-0.6, 0.36), (0.6, 0.48))):
            keys = {"localPosition.y": dedupe(([[0, -0.1]] if t0 else []) + [[t0, -0.1], [t0 + 0.6, 0.9]]),
                    **grow(t0, t0 + 0.2, 0.3, 1.0), "color.a": appear(t0, t0 + 0.7, 1, 0.3)}
            ps.append(part(f"Cross{i}", color_pic, [0.45, 0.45], (x, -0.1, -0.01), 0, 6, keys))
        return ps

    e["FX_BloodAdd"] = (1.2, heal("Pic/FX_Cross", "Pic/FX_RingGreen"))
    purify = heal("Pic/FX_CrossPink", "Pic/FX_RingGreen")
    purify.append(part("Wash", "Pic/FX_Spark", [1.2, 1.2], (0, 0, -0.02), 45, 7,
                       {**grow(0, 0.4, 0.4, 3.0), "color.a": appear(0, 0.5, 0.9)}))
    e["FX_BloodPurify"] = (1.2, purify)

    # Hero 3: a burst on each enemy and a blue shock ring across the whole stage.
    e["FX_Bomb"] = (0.8, [
        part("Burst", "Pic/FX_Burst", [1.8, 1.8], (0, 0, 0), 0, 6, {**grow(0, 0.3, 0.3, 1.5), "color.a": appear(0, 0.6, 1, 0.15), "localEulerAngles.z": [[0, 0], [0.6, 40]]}),
        part("Ring", "Pic/FX_RingBlue", [1.6, 1.6], (0, 0, -0.01), 0, 7, {**grow(0.05, 0.5, 0.3, 2.2), "color.a": appear(0.05, 0.6, 1)}),
    ])
    e["FX_BombAll"] = (1.0, [
        part("Flash", "Pic/FX_Burst", [6, 3], (0, 1.2, 0), 0, 4, {**grow(0, 0.4, 0.5, 1.6), "color.a": appear(0, 0.7, 0.45, 0.1)}),
        part("Wave", "Pic/FX_RingBlue", [3, 3], (0, 1.2, -0.01), 0, 5, {**grow(0, 0.7, 0.2, 3.5), "color.a": appear(0, 0.8, 1)}),
    ])

    # Hero 4: purple clouds bloom over the target.
    clouds = []
    for i, (x, y, t0) in enumerate(((-0.35, -0.1, 0.0), (0.35, 0.0, 0.08), (0.0, 0.3, 0.16))):
        keys = {"localPosition.y": [[0, y], [0.9, y + 0.5]], **grow(t0, t0 + 0.35, 0.3, 1.1),
                "color.a": appear(t0, 0.95, 0.95, 0.3)}
        clouds.append(part(f"Cloud{i}", "Pic/FX_Cloud", [1.2, 1.2], (x, y, -0.01 * i), 0, 6 + i, keys))
    e["FX_Poison"] = (1.0, clouds)

    # A poison tick on an enemy: green bubbles rise from it.
    def bubbles(spread=1.0, rise=0.9):
        bs = []
        for i, (x, t0, s) in enumerate(((-0.35, 0.0, 0.35), (0.2, 0.1, 0.28), (0.45, 0.25, 0.22), (-0.1, 0.35, 0.3))):
            keys = {"localPosition.y": [[t0, -0.2], [t0 + 0.6, rise]], **grow(t0, t0 + 0.15, 0.2, 1.0),
                    "color.a": appear(t0, t0 + 0.6, 1, 0.3)}
            bs.append(part(f"Bubble{i}", "Pic/FX_Bubble", [s * spread, s * spread], (x * spread, -0.2, -0.01), 0, 6, keys))
        return bs

    e["FX_EnemyPoison"] = (1.0, [part("Cloud", "Pic/FX_PoisonCloud", [1.2, 1.2], (0, 0, 0), 0, 5,
                                      {**grow(0, 0.4, 0.4, 1.2), "color.a": appear(0, 0.7, 0.7)})] + bubbles())

    # Hero 5: an arrow flies in from the left and strikes with a spark.
    e["FX_Kunai"] = (0.6, [
        part("Arrow", "Pic/FX_Kunai", [1.7, 0.85], (-2.5, 0.2, 0), -8, 6,
             {"localPosition.x": [[0, -2.5], [0.14, -0.35]], "color.a": [[0, 1], [0.16, 1], [0.3, 0]]}),
        part("Spark", "Pic/FX_Spark", [0.8, 0.8], (0, 0.1, -0.01), 0, 7,
             {**grow(0.13, 0.35, 0.2, 1.2), "color.a": appear(0.13, 0.45, 1, 0.05)}),
    ])

    # A direct hit on the player: a red flash bursts over the bar.
    e["FX_My"] = (0.6, [
        part("Flash", "Pic/FX_Hurt", [1.5, 1.5], (0, 0, 0), 0, 6,
             {**grow(0, 0.2, 0.4, 1.4), "color.a": appear(0, 0.5, 1, 0.1), "localEulerAngles.z": [[0, 0], [0.5, 25]]}),
        part("Cut", "Pic/FX_Slash", [2.4, 1.2], (0, 0, -0.01), -20, 7,
             {"localScale.x": [[0, 0.1], [0.12, 1.2]], "color.a": appear(0, 0.35, 1, 0.1)}),
    ])

    # A poison tick on the player: green drops fall on the bar and a cloud puffs.
    drips = [part("Cloud", "Pic/FX_PoisonCloud", [1.2, 1.2], (0, 0.2, 0), 0, 5,
                  {**grow(0, 0.4, 0.4, 1.3), "color.a": appear(0, 0.7, 0.75)})]
    for i, (x, t0) in enumerate(((-0.9, 0.0), (0.1, 0.12), (0.9, 0.24))):
        drips.append(part(f"Drop{i}", "Pic/FX_Drip", [0.35, 0.35], (x, 0.8, -0.01), 0, 6,
                          {"localPosition.y": [[t0, 0.8], [t0 + 0.35, 0.0]], "color.a": appear(t0, t0 + 0.55, 1, 0.35)}))
    e["FX_BloodPoison"] = (1.0, drips)
    return e


def to_prefab(name, length, parts, old):
    curves = []
    for p in parts:
        for prop, keys in p["keys"].items():
            curves.append({"path": p["name"], "property": prop, "keys": keys})
    anim = {"type": "Animation", "fields": {"clip": "Pop", "playAutomatically": True,
                                               "clips": [{"name": "Pop", "length": length, "wrap": "ClampForever", "curves": curves}]}}
    others = [c for c in (old or {}).get("components", []) if c.get("type") != "Animation"]
    children = []
    for p in parts:
        child = {"name": p["name"], "position": list(p["pos"])}
        if p["rot"]:
            child["euler"] = [0, 0, p["rot"]]
        child["components"] = [
            {"type": "MeshFilter", "fields": {"quad": p["size"]}},
            {"type": "MeshRenderer", "fields": {"texture": p["pic"], "sortingOrder": p["order"]}},
        ]
        children.append(child)
    return {"name": name, "components": [anim] + others, "children": children}


def main():
    for name, (length, parts) in effects().items():
        path = os.path.join(FX, name + ".json")
        old = json.load(open(path, encoding="utf-8")) if os.path.exists(path) else None
        with open(path, "w", encoding="utf-8") as f:
            json.dump(to_prefab(name, length, parts, old), f, indent=2, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
