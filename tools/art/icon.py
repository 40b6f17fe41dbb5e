#!/usr/bin/env python3
"""Writes the app icon: app/vespertop.svg (48 px and up) and app/vespertop-small.svg (16 to
32 px, fewer and heavier lines). Run from the repository root: python3 tools/art/icon.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from palette import *  # noqa: E402,F403
from pics import gradient_units, octagon, star_points  # noqa: E402

APP = os.path.join(os.path.dirname(__file__), "..", "..", "app")


def sword(width):
    return (f'<g transform="translate(128 128) rotate(45) translate(-128 -128)">'
            f'<path d="M116 52 L128 30 L140 52 V162 H116 Z" fill="{CREAM}" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round"/>'
            f'<rect x="88" y="158" width="80" height="20" rx="8" fill="{CREAM}" stroke="{INK}" stroke-width="{width}"/>'
            f'<rect x="116" y="178" width="24" height="40" rx="6" fill="{CREAM}" stroke="{INK}" stroke-width="{width}"/></g>')


def icon(small):
    # A special tile of the strike hero, gold-rimmed, against the dusk sky over the keep.
    base, light, dark = HEROES[0][2], HEROES[0][3], HEROES[0][4]
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#241a40"/>'
            f'<stop offset="0.6" stop-color="#4a2a58"/><stop offset="1" stop-color="#a0485a"/></linearGradient>'
            f'<radialGradient id="t" cx="0.5" cy="0.4" r="0.6"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="0.6" stop-color="{base}"/><stop offset="1" stop-color="{dark}"/></radialGradient>'
            f'<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff4b0"/>'
            f'<stop offset="0.5" stop-color="{GOLD}"/><stop offset="1" stop-color="{GOLD_DARK}"/></linearGradient>')
    w = 12 if small else 9
    body = f'<rect x="4" y="4" width="248" height="248" rx="52" fill="url(#sky)"/>'
    if not small:
        body += (f'<path d="M4 206 H40 V186 H54 V206 H92 L110 196 L128 206 H170 V176 L180 166 L190 176 V206 H214 L252 200 V200 C252 230 232 252 200 252 H56 C24 252 4 230 4 200 Z" fill="{NIGHT}"/>'
                 f'<rect x="178" y="182" width="5" height="8" fill="{LAMP}"/>')
    inset = 30 if not small else 18
    body += (f'<path d="{octagon(inset, inset - 6, 256 - inset, 250 - inset - 6, 44)}" fill="{INK}" opacity="0.55" transform="translate(0 10)"/>'
             f'<path d="{octagon(inset, inset - 6, 256 - inset, 250 - inset - 6, 44)}" fill="url(#rim)" stroke="{INK}" stroke-width="{w}" stroke-linejoin="round"/>'
             f'<path d="{octagon(inset + 18, inset + 12, 238 - inset, 232 - inset - 6, 34)}" fill="url(#t)" stroke="{INK}" stroke-width="{w * 0.7:.1f}" stroke-linejoin="round"/>')
    if not small:
        body += f'<polygon points="{star_points(128, 122, 12, 80, 50)}" fill="{CREAM}" opacity="0.3"/>'
    body += f'<g transform="translate(128 122) scale({0.92 if small else 0.78}) translate(-128 -128)">{sword(w * 1.3)}</g>'
    if not small:
        for x, y, r in ((64, 58, 16), (194, 184, 13)):
            body += f'<polygon points="{star_points(x, y, 4, r, r * 0.28)}" fill="{CREAM}"/>'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            f'<defs>{defs}</defs>{body}</svg>\n')


if __name__ == "__main__":
    for name, small in (("vespertop", False), ("vespertop-small", True)):
        with open(os.path.join(APP, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(gradient_units(icon(small)))
