#!/usr/bin/env python3
"""The board's own marks: the glow round a tile that a release would clear, the pulse of the
line a hint shows, and the hint's arrow (a shaft stretched to the drag's length and its head).
Light and glow carry no outline; the arrow is cream with an ink edge like the symbols."""

from palette import CREAM, GOLD, INK, LAMP


def glow(inner, outer):
    # A rounded square of light, brightest at the tile's edge and fading outwards; the tile
    # itself covers the middle.
    defs = (
        '<radialGradient id="g" cx="0.5" cy="0.5" r="0.5">'
        f'<stop offset="0.55" stop-color="{inner}" stop-opacity="0.95"/>'
        f'<stop offset="0.78" stop-color="{outer}" stop-opacity="0.55"/>'
        f'<stop offset="1" stop-color="{outer}" stop-opacity="0"/>'
        "</radialGradient>"
    )
    body = (
        '<rect x="4" y="4" width="120" height="120" rx="30" fill="url(#g)"/>'
        f'<rect x="12" y="12" width="104" height="104" rx="20" fill="none" stroke="{inner}" '
        'stroke-width="6" opacity="0.9"/>'
    )
    return defs, body


def shaft():
    body = (
        f'<rect x="0" y="9" width="128" height="14" fill="{INK}" opacity="0.85"/>'
        f'<rect x="0" y="12" width="128" height="8" fill="{CREAM}"/>'
    )
    return 128, 32, body


def head():
    body = (
        f'<path d="M18 14 L110 64 L18 114 L40 64 Z" fill="{CREAM}" stroke="{INK}" '
        'stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="M30 30 L86 62" stroke="#ffffff" stroke-width="6" stroke-linecap="round" '
        'opacity="0.5"/>'
    )
    return 128, 128, body


def write_all(svg, write):
    defs, body = glow(GOLD, LAMP)
    write("BoardGlow", svg(128, 128, body, defs))
    defs, body = glow(CREAM, GOLD)
    write("HintGlow", svg(128, 128, body, defs))
    w, h, body = shaft()
    write("HintShaft", svg(w, h, body))
    w, h, body = head()
    write("HintHead", svg(w, h, body))
