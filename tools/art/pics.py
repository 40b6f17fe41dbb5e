#!/usr/bin/env python3
"""Writes the game's pictures (Resources/Pic/*.svg) from the shapes drawn here.

Run it from the repository root: python3 tools/art/pics.py. The SVG it writes uses only what
the game's rasteriser draws (paths, basic shapes, linear and radial gradients, opacity,
transforms): no text, filters, masks or clip paths. docs/art.md is the direction every
picture here follows."""

import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from palette import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "Resources", "Pic")


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
        f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n'
    )


def gradient_units(text):
    """Gradient geometry as percentages of the shape's box: the rasteriser reads a bare number
    there as user-space pixels, so 0..1 would squeeze the gradient into one pixel."""

    def tag(m):
        return re.sub(r'\b(x1|y1|x2|y2|cx|cy|r|fx|fy)="(-?[0-9.]+)"',
                      lambda a: f'{a.group(1)}="{float(a.group(2)) * 100:g}%"', m.group(0))

    return re.sub(r"<(linear|radial)Gradient\b[^>]*>", tag, text)


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(gradient_units(text))


def lin(id_, stops, x2=0, y2=1):
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
        for o, c, a in stops
    )
    return f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
        for o, c, a in stops
    )
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def star_points(cx, cy, n, r_out, r_in, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def sparkle(cx, cy, r, fill, op=1):
    return f'<polygon points="{star_points(cx, cy, 4, r, r * 0.28)}" fill="{fill}" opacity="{op}"/>'


# ---------------------------------------------------------------- role symbols
# Each symbol is drawn in cream with a heavy ink outline, centred on (64, 64) in a 128 box, so it
# reads on any of the five colours and in greyscale.

def sym_strike(k=1.0):
    # A sword, point up and to the right.
    return (
        f'<g transform="translate(64 64) scale({k}) rotate(45) translate(-64 -64)">'
        f'<path d="M58 20 L64 8 L70 20 L70 84 L58 84 Z" fill="{CREAM}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        f'<rect x="44" y="82" width="40" height="10" rx="4" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>'
        f'<rect x="58" y="92" width="12" height="20" rx="3" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>'
        f"</g>"
    )


def sym_heal(k=1.0):
    return (
        f'<g transform="translate(64 64) scale({k}) translate(-64 -64)">'
        f'<path d="M54 28 H74 V54 H100 V74 H74 V100 H54 V74 H28 V54 H54 Z" fill="{CREAM}" '
        f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/></g>'
    )


def sym_blast(k=1.0):
    return (
        f'<g transform="translate(64 64) scale({k}) translate(-64 -64)">'
        f'<polygon points="{star_points(64, 64, 8, 40, 18)}" fill="{CREAM}" stroke="{INK}" '
        f'stroke-width="6" stroke-linejoin="round"/>'
        f'<circle cx="64" cy="64" r="8" fill="{INK}"/></g>'
    )


def sym_poison(k=1.0):
    # A round-bellied flask with a bubble.
    return (
        f'<g transform="translate(64 64) scale({k}) translate(-64 -64)">'
        f'<path d="M55 24 H73 V46 C90 52 98 64 98 76 C98 94 82 104 64 104 C46 104 30 94 30 76 '
        f'C30 64 38 52 55 46 Z" fill="{CREAM}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        f'<path d="M36 78 C44 72 54 82 64 76 C74 70 84 80 92 76 C92 90 80 98 64 98 C48 98 36 90 36 78 Z" fill="{INK}"/>'
        f'<rect x="50" y="18" width="28" height="10" rx="3" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>'
        f'<circle cx="78" cy="58" r="5" fill="{INK}"/></g>'
    )


def sym_volley(k=1.0):
    # Three arrows flying side by side, staggered: a volley.
    def arrow(dx, dy):
        return (
            f'<g transform="translate({dx} {dy}) rotate(40 64 64) translate(64 64) scale(0.9) translate(-64 -64)">'
            f'<rect x="58" y="40" width="12" height="52" rx="3" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>'
            f'<path d="M64 16 L82 48 L46 48 Z" fill="{CREAM}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M58 92 L64 84 L70 92 L70 100 L64 94 L58 100 Z" fill="{CREAM}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f"</g>"
        )

    k *= 0.84
    return (
        f'<g transform="translate(64 64) scale({k}) translate(-64 -64)">'
        + arrow(-17, -16) + arrow(0, 2) + arrow(17, 20) + "</g>"
    )


SYMBOLS = [sym_strike, sym_heal, sym_blast, sym_poison, sym_volley]


# ---------------------------------------------------------------- tiles

def plain_tile(i):
    name, role, base, light, dark = HEROES[i]
    defs = lin("b", [(0, light, 1), (0.45, base, 1), (1, dark, 1)])
    body = (
        f'<rect x="5" y="7" width="118" height="118" rx="20" fill="{INK}" opacity="0.55"/>'
        f'<rect x="5" y="4" width="118" height="116" rx="20" fill="url(#b)" stroke="{INK}" stroke-width="5"/>'
        f'<path d="M18 16 H110 C114 16 116 20 114 24 C100 30 28 30 14 24 C12 20 14 16 18 16 Z" fill="#ffffff" opacity="0.3"/>'
        f'<rect x="10" y="104" width="108" height="10" rx="5" fill="{dark}" opacity="0.6"/>'
        + SYMBOLS[i](0.86)
    )
    return svg(128, 128, body, defs)


def octagon(x0, y0, x1, y1, c):
    return (
        f"M{x0 + c} {y0} H{x1 - c} L{x1} {y0 + c} V{y1 - c} L{x1 - c} {y1} H{x0 + c} "
        f"L{x0} {y1 - c} V{y0 + c} Z"
    )


def special_tile(i):
    # Cut corners, a gold rim, a light burst behind the symbol and sparkles: set apart from a
    # plain tile by its outline as well as its colour.
    name, role, base, light, dark = HEROES[i]
    defs = rad("g", [(0, CREAM, 1), (0.35, light, 1), (1, dark, 1)]) + lin(
        "r", [(0, "#fff4b0", 1), (0.5, GOLD, 1), (1, GOLD_DARK, 1)]
    )
    body = (
        f'<path d="{octagon(3, 3, 125, 125, 26)}" fill="url(#r)" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
        f'<path d="{octagon(13, 13, 115, 115, 20)}" fill="url(#g)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        f'<polygon points="{star_points(64, 64, 12, 50, 30)}" fill="{CREAM}" opacity="0.35"/>'
        + SYMBOLS[i](0.72)
        + sparkle(22, 22, 12, CREAM)
        + sparkle(106, 106, 12, CREAM)
        + sparkle(106, 22, 7, CREAM)
        + sparkle(22, 106, 7, CREAM)
    )
    return svg(128, 128, body, defs)


def five_tile():
    # A round night-blue medallion with a wedge of every hero's colour and a star.
    parts = []
    for k in range(5):
        a0 = math.radians(-90 - 36 + k * 72)
        a1 = math.radians(-90 + 36 + k * 72)
        r = 54
        x0, y0 = 64 + r * math.cos(a0), 64 + r * math.sin(a0)
        x1, y1 = 64 + r * math.cos(a1), 64 + r * math.sin(a1)
        parts.append(
            f'<path d="M64 64 L{x0:.1f} {y0:.1f} A{r} {r} 0 0 1 {x1:.1f} {y1:.1f} Z" fill="{HEROES[k][2]}" '
            f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        )
    defs = rad("c", [(0, "#4a3d7a", 1), (1, NIGHT, 1)])
    body = (
        f'<circle cx="64" cy="66" r="60" fill="{INK}" opacity="0.55"/>'
        f'<circle cx="64" cy="63" r="60" fill="{GOLD}" stroke="{INK}" stroke-width="5"/>'
        + "".join(parts)
        + f'<circle cx="64" cy="64" r="34" fill="url(#c)" stroke="{INK}" stroke-width="5"/>'
        + f'<polygon points="{star_points(64, 64, 5, 26, 11)}" fill="{CREAM}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    )
    return svg(128, 128, body, defs)


def blank_tile():
    # Rubble sunk into the floor: no plate, no gloss, no symbol; shadow on the upper edge (it
    # lies lower than the floor), cracks and loose stones. Nothing to match.
    body = (
        f'<rect x="8" y="8" width="112" height="112" rx="10" fill="#3b3447"/>'
        f'<path d="M8 24 C8 14 14 8 24 8 H104 C114 8 120 14 120 24 L112 20 H18 Z" fill="{NIGHT}" opacity="0.8"/>'
        f'<path d="M20 40 L46 52 L40 76 L62 88 M46 52 L78 44 L92 62 M62 88 L90 100 M92 62 L104 58" '
        f'fill="none" stroke="{NIGHT}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>'
        f'<path d="M24 96 C24 88 36 86 40 92 C44 100 30 104 24 96 Z" fill="#4d455a"/>'
        f'<path d="M84 22 C90 18 100 24 96 32 C92 36 82 30 84 22 Z" fill="#4d455a"/>'
        f'<path d="M70 64 C74 58 84 62 82 70 C78 76 68 72 70 64 Z" fill="#4d455a"/>'
    )
    return svg(128, 128, body)


def back_cell(k):
    top, bottom = (DUSK1, DUSK0) if k == 1 else ("#251d38", "#1a142a")
    defs = lin("f", [(0, top, 1), (1, bottom, 1)])
    body = (
        f'<rect width="128" height="128" fill="url(#f)"/>'
        f'<rect x="2" y="2" width="124" height="124" fill="none" stroke="{DUSK2}" stroke-width="2" opacity="0.6"/>'
        f'<rect x="0" y="126" width="128" height="2" fill="{NIGHT}"/>'
    )
    return svg(128, 128, body, defs)


def write_tiles():
    for i in range(5):
        write(f"Tile{i + 1}", plain_tile(i))
        write(f"Tile{i + 11}", special_tile(i))
    write("Tile6", five_tile())
    write("Tile-1", blank_tile())
    write("TileBack1", back_cell(1))
    write("TileBack2", back_cell(2))


if __name__ == "__main__":
    import board_marks  # noqa: E402
    import figures  # noqa: E402
    import scenery  # noqa: E402

    write_tiles()
    figures.write_all(write)
    scenery.write_all(write)
    board_marks.write_all(svg, write)
