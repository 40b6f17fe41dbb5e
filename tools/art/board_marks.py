#!/usr/bin/env python3
"""The board's own marks: the glow round a tile that a release would clear, the pulse of the
line a hint shows, and the hint's arrow (a shaft stretched to the drag's length and its head).
Light and glow carry no outline; the arrow is cream with an ink edge like the symbols."""

from palette import CREAM, GOLD, INK, LAMP


def glow(inner, outer):
    # Soft light round a tile, brightest at the tile's edge and fading outwards, no rim line;
    # the tile itself covers the middle.
    defs = (
        '<radialGradient id="g" cx="0.5" cy="0.5" r="0.5">'
        f'<stop offset="0.55" stop-color="{inner}" stop-opacity="1"/>'
        f'<stop offset="0.78" stop-color="{inner}" stop-opacity="0.8"/>'
        f'<stop offset="0.9" stop-color="{outer}" stop-opacity="0.35"/>'
        f'<stop offset="1" stop-color="{outer}" stop-opacity="0"/>'
        "</radialGradient>"
    )
    body = '<rect x="0" y="0" width="128" height="128" rx="34" fill="url(#g)"/>'
    return defs, body


def shaft():
    body = (
        f'<rect x="0" y="5" width="128" height="22" fill="{INK}"/>'
        f'<rect x="0" y="10" width="128" height="12" fill="{CREAM}"/>'
    )
    return 128, 32, body


def head():
    body = (
        f'<path d="M18 14 L110 64 L18 114 L40 64 Z" fill="{CREAM}" stroke="{INK}" '
        'stroke-width="7" stroke-linejoin="round"/>'
    )
    return 128, 128, body


def pill():
    # The dark tab a preview's "+1.5" stands on, rimmed in gold like the panels.
    body = (
        f'<rect x="4" y="4" width="152" height="72" rx="36" fill="{INK}" opacity="0.82"/>'
        f'<rect x="7" y="7" width="146" height="66" rx="33" fill="none" stroke="{GOLD}" '
        'stroke-width="5"/>'
    )
    return 160, 80, body


def write_all(svg, write):
    defs, body = glow(GOLD, LAMP)
    write("BoardGlow", svg(128, 128, body, defs))
    defs, body = glow(CREAM, GOLD)
    write("HintGlow", svg(128, 128, body, defs))
    w, h, body = pill()
    write("PreviewPill", svg(w, h, body))
    w, h, body = shaft()
    write("HintShaft", svg(w, h, body))
    w, h, body = head()
    write("HintHead", svg(w, h, body))
