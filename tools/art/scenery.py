"""The corridor, the stage piece, the effects, the HUD and the menu pictures."""

import math

from palette import *  # noqa: F403


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def stops(*s):
    return "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in s)


def star_points(cx, cy, n, r_out, r_in, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


# ---------------------------------------------------------------- corridor

def floor():
    # Stone slabs in staggered rows of 96 px: the picture repeats exactly top to bottom, so the
    # walk's scroll and the joins between corridor pieces show no seam. Two pools of lamplight
    # per repeat slide past as the party walks.
    w, h, row = 256, 384, 96
    slabs = []
    for r in range(4):
        y = r * row
        off = 0 if r % 2 == 0 else -42
        for k in range(4):
            x = off + k * 84
            shade = ["#4a3b4c", "#443648", "#4f3f50", "#463849"][(r + k) % 4]
            slabs.append(f'<rect x="{x + 3}" y="{y + 3}" width="78" height="{row - 6}" rx="4" fill="{shade}"/>')
    body = f'<rect width="{w}" height="{h}" fill="#221a2a"/>' + "".join(slabs)
    # pools of light; each pool also drawn one repeat up and down so the edges match
    pools = ""
    for cy in (96, 288):
        for dy in (-h, 0, h):
            pools += f'<ellipse cx="128" cy="{cy + dy}" rx="150" ry="70" fill="url(#pool)"/>'
    body += pools
    body += f'<rect x="0" y="0" width="10" height="{h}" fill="{NIGHT}" opacity="0.6"/><rect x="{w - 10}" y="0" width="10" height="{h}" fill="{NIGHT}" opacity="0.6"/>'
    defs = f'<radialGradient id="pool" cx="0.5" cy="0.5" r="0.5">{stops((0, LAMP, 0.32), (0.6, LAMP, 0.1), (1, LAMP, 0))}</radialGradient>'
    return svg(w, h, body, defs)


def side_wall():
    # The corridor's walls hold still while the floor scrolls, so they carry only bands that
    # run along the corridor: dark stone, a warm glow under the cornice, a wainscot.
    w, h = 512, 160
    defs = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">{stops((0, "#151020", 1), (0.2, "#2e2440", 1), (0.55, "#3b2f4e", 1), (1, "#241c30", 1))}</linearGradient>'
            f'<linearGradient id="l" x1="0" y1="0" x2="0" y2="1">{stops((0, LAMP, 0.55), (1, LAMP, 0))}</linearGradient>')
    body = (f'<rect width="{w}" height="{h}" fill="url(#g)"/>'
            f'<rect y="26" width="{w}" height="40" fill="url(#l)"/>'
            f'<rect y="20" width="{w}" height="8" fill="#6a5478"/>'
            f'<rect y="28" width="{w}" height="3" fill="{NIGHT}"/>'
            f'<rect y="104" width="{w}" height="6" fill="#5a4868"/>'
            f'<rect y="110" width="{w}" height="30" fill="#2a2036"/>'
            f'<rect y="140" width="{w}" height="20" fill="{NIGHT}"/>')
    return svg(w, h, body, defs)


def rug():
    w, h = 384, 128
    body = (f'<rect x="6" y="6" width="372" height="116" rx="8" fill="#5a1830" stroke="{GOLD}" stroke-width="5"/>'
            f'<rect x="22" y="20" width="340" height="88" rx="4" fill="#7a2238" stroke="{GOLD_DARK}" stroke-width="3"/>'
            f'<polygon points="{star_points(192, 64, 8, 34, 14)}" fill="{GOLD}" opacity="0.8"/>'
            f'<circle cx="192" cy="64" r="9" fill="#5a1830"/>')
    for x in (70, 314):
        body += f'<path d="M{x} 40 L{x + 22} 64 L{x} 88 L{x - 22} 64 Z" fill="none" stroke="{GOLD}" stroke-width="4" opacity="0.8"/>'
    for x in range(14, 376, 16):
        body += f'<path d="M{x} 2 V8 M{x} 120 V126" stroke="{GOLD_DARK}" stroke-width="3"/>'
    return svg(w, h, body)


def banner():
    # A dusk banner: a setting sun over the horizon, the party's sign.
    w, h = 96, 256
    defs = f'<linearGradient id="c" x1="0" y1="0" x2="0" y2="1">{stops((0, "#9a2438", 1), (1, "#5a1428", 1))}</linearGradient>'
    body = (f'<rect x="6" y="4" width="84" height="10" rx="4" fill="{WOOD}" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M12 14 H84 V206 L48 236 L12 206 Z" fill="url(#c)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M18 20 H78 V202 L48 226 L18 202 Z" fill="none" stroke="{GOLD}" stroke-width="3"/>'
            f'<path d="M26 108 A22 22 0 0 1 70 108 Z" fill="{LAMP}"/>'
            f'<path d="M22 112 H74 M28 120 H68 M34 128 H62" stroke="{GOLD}" stroke-width="3" stroke-linecap="round"/>'
            f'<path d="M48 60 V74 M30 68 L36 78 M66 68 L60 78" stroke="{LAMP}" stroke-width="4" stroke-linecap="round"/>')
    return svg(w, h, body, defs)


def pos_mark():
    # The patch of shadow an enemy stands on.
    defs = f'<radialGradient id="s" cx="0.5" cy="0.5" r="0.5">{stops((0, INK, 0.7), (1, INK, 0))}</radialGradient>'
    return svg(128, 32, '<ellipse cx="64" cy="16" rx="64" ry="16" fill="url(#s)"/>', defs)


# ---------------------------------------------------------------- effects
# Each effect is a few quads animated by its prefab (Resources/FX): they scale, turn, rise and
# fade over 0.3 to 0.8 s. The pictures are drawn bright on transparent ground.

def fx_slash():
    defs = f'<linearGradient id="s" x1="0" y1="0" x2="1" y2="0">{stops((0, "#ffffff", 0), (0.35, CREAM, 1), (0.8, "#ffffff", 1), (1, "#ffffff", 0))}</linearGradient>'
    body = (f'<path d="M4 40 C40 22 90 22 124 30 C90 34 44 40 4 40 Z" fill="#ff8d6e" opacity="0.7"/>'
            f'<path d="M8 36 C44 24 88 24 122 30 C88 32 46 36 8 36 Z" fill="url(#s)"/>')
    return svg(128, 64, body, defs)


def fx_spark():
    return svg(64, 64, f'<polygon points="{star_points(32, 32, 4, 30, 6)}" fill="{CREAM}"/>'
                       f'<polygon points="{star_points(32, 32, 4, 16, 4, -45)}" fill="#ffffff"/>')


def fx_ring(color, width=8):
    return svg(128, 128, f'<circle cx="64" cy="64" r="{58 - width / 2}" fill="none" stroke="{color}" stroke-width="{width}"/>'
                         f'<circle cx="64" cy="64" r="{46 - width / 2}" fill="none" stroke="{color}" stroke-width="{width / 2}" opacity="0.5"/>')


def fx_burst(inner, outer):
    defs = f'<radialGradient id="b" cx="0.5" cy="0.5" r="0.5">{stops((0, "#ffffff", 1), (0.35, inner, 1), (0.75, outer, 0.8), (1, outer, 0))}</radialGradient>'
    body = (f'<polygon points="{star_points(64, 64, 10, 62, 30)}" fill="{outer}" opacity="0.8"/>'
            f'<circle cx="64" cy="64" r="48" fill="url(#b)"/>')
    return svg(128, 128, body, defs)


def fx_cloud(color, dark):
    body = (f'<circle cx="44" cy="72" r="30" fill="{dark}" opacity="0.8"/>'
            f'<circle cx="84" cy="70" r="32" fill="{dark}" opacity="0.8"/>'
            f'<circle cx="64" cy="48" r="30" fill="{color}" opacity="0.85"/>'
            f'<circle cx="40" cy="66" r="22" fill="{color}" opacity="0.85"/>'
            f'<circle cx="88" cy="62" r="24" fill="{color}" opacity="0.85"/>'
            f'<circle cx="56" cy="40" r="8" fill="#ffffff" opacity="0.5"/>')
    return svg(128, 128, body)


def fx_bubble(color, dark):
    return svg(64, 64, f'<circle cx="32" cy="32" r="26" fill="{color}" stroke="{dark}" stroke-width="5" opacity="0.9"/>'
                       f'<circle cx="23" cy="23" r="7" fill="#ffffff" opacity="0.7"/>')


def fx_kunai():
    # An arrow in flight, point to the right, with a streak behind it.
    defs = f'<linearGradient id="t" x1="0" y1="0" x2="1" y2="0">{stops((0, "#fff09a", 0), (1, "#fff09a", 0.9))}</linearGradient>'
    body = (f'<rect x="0" y="27" width="70" height="10" fill="url(#t)"/>'
            f'<rect x="40" y="29" width="58" height="6" fill="{WOOD}" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M96 20 L126 32 L96 44 Z" fill="{STEEL}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M40 32 L30 20 H44 L52 32 L44 44 H30 Z" fill="#e04a3a" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>')
    return svg(128, 64, body, defs)


def fx_cross(color):
    return svg(64, 64, f'<path d="M24 4 H40 V24 H60 V40 H40 V60 H24 V40 H4 V24 H24 Z" fill="{color}" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>')


def fx_crack():
    # A hit on the player: a jagged red flash, no frame and no see-through box.
    defs = f'<radialGradient id="f" cx="0.5" cy="0.5" r="0.5">{stops((0, "#ffffff", 1), (0.3, "#ffb0a0", 0.9), (0.7, HURT, 0.6), (1, HURT, 0))}</radialGradient>'
    body = (f'<polygon points="{star_points(64, 64, 7, 62, 24, -80)}" fill="{HURT}" opacity="0.85"/>'
            f'<circle cx="64" cy="64" r="40" fill="url(#f)"/>')
    return svg(128, 128, body, defs)


def fx_drip():
    body = (f'<path d="M32 4 C40 20 52 32 52 44 C52 56 42 62 32 62 C22 62 12 56 12 44 C12 32 24 20 32 4 Z" fill="{POISON}" stroke="{POISON_DARK}" stroke-width="4"/>'
            f'<circle cx="25" cy="42" r="5" fill="#ffffff" opacity="0.6"/>')
    return svg(64, 64, body)


def write_all(write):
    write("Scene1Floor", floor())
    write("Scene1Side", side_wall())
    write("Scene1Rug", rug())
    write("Scene1Banner", banner())
    write("PosMark", pos_mark())
    write("FX_Slash", fx_slash())
    write("FX_Spark", fx_spark())
    write("FX_RingGold", fx_ring(LAMP))
    write("FX_RingBlue", fx_ring(HEROES[2][3], 10))
    write("FX_RingGreen", fx_ring(HEROES[1][3]))
    write("FX_Burst", fx_burst("#bfe6ff", HEROES[2][2]))
    write("FX_Cloud", fx_cloud(HEROES[3][3], HEROES[3][2]))
    write("FX_PoisonCloud", fx_cloud(POISON, POISON_DARK))
    write("FX_Bubble", fx_bubble(POISON, POISON_DARK))
    write("FX_Kunai", fx_kunai())
    write("FX_Cross", fx_cross(HEROES[1][2]))
    write("FX_CrossPink", fx_cross("#ff80e6"))
    write("FX_Hurt", fx_crack())
    write("FX_Drip", fx_drip())
