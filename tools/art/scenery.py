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
    write("Scene1Corridor", corridor())
    write("Scene1Rug", rug())
    write("Scene1Banner", banner())
    write("PosMark", pos_mark())
    write("PosMarkBoss", pos_mark_boss())
    write("FX_Slash", fx_slash())
    write("FX_Spark", fx_spark())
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
    hud_pictures(write)
    tab_pictures(write)
    menu_pictures(write)


# ---------------------------------------------------------------- HUD

def hud_pictures(write):
    write("UI_TopBar", svg(720, 72,
        f'<rect width="720" height="72" fill="{NIGHT}" opacity="0.82"/>'
        f'<rect y="62" width="720" height="4" fill="{GOLD_DARK}"/><rect y="66" width="720" height="3" fill="{GOLD}"/>'
        f'<rect y="69" width="720" height="3" fill="{INK}" opacity="0.6"/>'))
    write("UI_BloodBack", svg(256, 32,
        f'<rect x="1.5" y="1.5" width="253" height="29" rx="9" fill="{NIGHT}" stroke="{GOLD}" stroke-width="3"/>'
        f'<rect x="5" y="5" width="246" height="22" rx="6" fill="#2a1420"/>'))
    bar = lambda top, mid, low, extra="": svg(256, 32,
        f'<defs><linearGradient id="f" x1="0" y1="0" x2="0" y2="1">{stops((0, top, 1), (0.45, mid, 1), (1, low, 1))}</linearGradient></defs>'
        f'<rect width="256" height="32" fill="url(#f)"/><rect y="4" width="256" height="5" fill="#ffffff" opacity="0.3"/>' + extra)
    write("UI_BloodNormal", bar("#ff8a7a", "#e0343a", "#8a1424"))
    bubbles = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{POISON_DARK}" opacity="0.75"/><circle cx="{x - r / 3}" cy="{y - r / 3}" r="{r / 3}" fill="#ffffff" opacity="0.5"/>'
                      for x, y, r in ((24, 20, 5), (70, 14, 3.5), (118, 21, 5.5), (170, 15, 4), (214, 21, 5), (246, 14, 3)))
    write("UI_BloodPoison", bar("#d6ff9a", POISON, POISON_DARK, bubbles))
    for name, rim, rim_dark, head, emblem in (
            ("UI_Panel", GOLD, GOLD_DARK, DUSK2, "sun"),
            ("UI_PanelLose", "#b0a0b8", "#5a4e68", "#3a2a3e", "sword"),
            ("UI_PanelEnd", "#c9a0ff", "#6a4a9a", "#3a2a5e", "flag")):
        write(name, panel(rim, rim_dark, head, emblem))
    write("UI_Button", svg(240, 80,
        f'<rect x="4" y="8" width="232" height="70" rx="20" fill="{INK}" opacity="0.6"/>'
        f'<rect x="4" y="4" width="232" height="68" rx="20" fill="#c2452d" stroke="{INK}" stroke-width="4"/>'
        f'<rect x="10" y="9" width="220" height="22" rx="11" fill="#ffffff" opacity="0.22"/>'
        f'<rect x="4" y="4" width="232" height="68" rx="20" fill="none" stroke="{GOLD}" stroke-width="2.5"/>'))
    write("UI_Coin", coin(64))
    write("MenuCoin", coin(64))


def panel(rim, rim_dark, head, emblem):
    # The end-of-play panels: victory in gold with the setting sun, defeat in ash with a broken
    # blade, the endless end in violet with a flag planted on the road.
    marks = {
        "sun": f'<path d="M222 66 A18 18 0 0 1 258 66 Z" fill="{LAMP}"/><path d="M240 40 V34 M222 46 L218 42 M258 46 L262 42" stroke="{LAMP}" stroke-width="3" stroke-linecap="round"/>',
        "sword": f'<path d="M226 64 L244 40 L250 44 L234 66 Z" fill="{STEEL}" stroke="{INK}" stroke-width="2"/><path d="M250 38 L258 28 L262 32 L254 42" fill="{STEEL_DARK}" stroke="{INK}" stroke-width="2"/>',
        "flag": f'<path d="M236 68 V34" stroke="{CREAM}" stroke-width="3"/><path d="M238 34 L258 40 L238 48 Z" fill="{rim}" stroke="{INK}" stroke-width="1.5"/>',
    }
    return svg(480, 360,
        f'<rect x="6" y="10" width="468" height="346" rx="26" fill="{INK}" opacity="0.6"/>'
        f'<rect x="4" y="4" width="472" height="346" rx="26" fill="{DUSK1}" stroke="{rim}" stroke-width="6"/>'
        f'<rect x="12" y="12" width="456" height="330" rx="20" fill="none" stroke="{rim_dark}" stroke-width="2"/>'
        f'<path d="M40 26 H440 C452 26 456 34 456 44 V74 H24 V44 C24 34 28 26 40 26 Z" fill="{head}"/>'
        f'<path d="M24 74 H456" stroke="{rim_dark}" stroke-width="3"/>'
        + f'<g transform="translate(-178 -2)">{marks[emblem]}</g><g transform="translate(178 -2)">{marks[emblem]}</g>')


def sparkle_at(x, y, r, fill=GOLD):
    return f'<polygon points="{star_points(x, y, 4, r, r * 0.3)}" fill="{fill}"/>'


def coin(s):
    # A gold coin with a rim, an embossed star and a glint: a coin sign at every size from 20 px.
    return svg(s, s,
        f'<circle cx="32" cy="33" r="29" fill="{INK}" opacity="0.5"/>'
        f'<circle cx="32" cy="31" r="29" fill="{GOLD_DARK}" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="32" cy="30" r="23" fill="{GOLD}"/>'
        f'<circle cx="32" cy="30" r="17" fill="none" stroke="{GOLD_DARK}" stroke-width="2.5"/>'
        f'<polygon points="{star_points(32, 30, 5, 11, 4.6)}" fill="#fff2b0" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
        f'<path d="M14 22 C18 14 26 10 34 10" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.6" stroke-linecap="round"/>'
        ).replace(f'viewBox="0 0 {s} {s}"', 'viewBox="0 0 64 64"')


# ---------------------------------------------------------------- menu

def tab(symbol, color):
    return svg(128, 128,
        f'<rect x="10" y="14" width="108" height="108" rx="26" fill="{INK}" opacity="0.6"/>'
        f'<rect x="10" y="8" width="108" height="108" rx="26" fill="{color}" stroke="{INK}" stroke-width="5"/>'
        f'<rect x="18" y="14" width="92" height="30" rx="15" fill="#ffffff" opacity="0.18"/>' + symbol)


def tab_pictures(write):
    c = CREAM
    k = f'stroke="{INK}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"'
    book = (f'<path d="M30 38 L62 32 V96 L30 102 Z" fill="{c}" {k}/><path d="M98 38 L66 32 V96 L98 102 Z" fill="#f0dcae" {k}/>'
            f'<path d="M38 52 L54 49 M38 64 L54 61 M38 76 L54 73 M74 49 L90 52 M74 61 L90 64" stroke="{GOLD_DARK}" stroke-width="4" stroke-linecap="round"/>')
    inf = (f'<path d="M64 62 C52 44 28 44 28 62 C28 80 52 80 64 62 C76 44 100 44 100 62 C100 80 76 80 64 62 Z" fill="none" stroke="{INK}" stroke-width="16"/>'
           f'<path d="M64 62 C52 44 28 44 28 62 C28 80 52 80 64 62 C76 44 100 44 100 62 C100 80 76 80 64 62 Z" fill="none" stroke="{GOLD}" stroke-width="8"/>')
    up = f'<path d="M64 24 L96 60 H76 V96 H52 V60 H32 Z" fill="{GOLD}" {k}/>'
    gear_pts = star_points(64, 62, 8, 36, 27, -90 + 11.25)
    gear = (f'<polygon points="{gear_pts}" fill="{c}" {k}/><circle cx="64" cy="62" r="12" fill="{HEROES[4][4] if False else "#55506a"}" {k}/>')
    ask = (f'<path d="M46 46 C46 26 82 24 82 46 C82 60 66 60 66 74" fill="none" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
           f'<path d="M46 46 C46 26 82 24 82 46 C82 60 66 60 66 74" fill="none" stroke="{c}" stroke-width="11" stroke-linecap="round"/>'
           f'<circle cx="66" cy="94" r="9" fill="{c}" {k}/>')
    for i, (sym, col) in enumerate(((book, "#35598a"), (inf, "#6a3a8c"), (up, "#3a7a44"), (gear, "#4a4660"), (ask, "#a85a2a"))):
        write(f"MenuTab{i}", tab(sym, col))


def menu_pictures(write):
    # The menu's sky: dusk from violet to rose at the horizon, the silhouette of the keep. No
    # stars: nothing is drawn where text and panels sit.
    write("MenuBack", svg(180, 320,
        f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">{stops((0, "#161024", 1), (0.62, "#221836", 1), (0.86, "#3e2442", 1), (1, "#6e3446", 1))}</linearGradient></defs>'
        f'<rect width="180" height="320" fill="url(#sky)"/>'
        f'<path d="M0 300 L0 282 H14 V270 H22 V282 H40 L52 276 L70 284 H96 V262 L102 256 L108 262 V284 H130 L146 278 L166 286 H180 V320 H0 Z" fill="{NIGHT}"/>'
        f'<rect x="101" y="266" width="2.5" height="4" fill="{LAMP}"/>'))
    write("MenuButton", svg(128, 48,
        f'<rect x="1.5" y="1.5" width="125" height="45" rx="12" fill="#ffffff" stroke="#3a3048" stroke-width="3"/>'
        f'<rect x="4" y="30" width="120" height="15" rx="8" fill="#000000" fill-opacity="0.2"/>'
        f'<rect x="8" y="5" width="112" height="10" rx="5" fill="#ffffff" opacity="0.5"/>'))
    write("MenuVolume", svg(300, 42,
        f'<path d="M2 6 L16 2 H284 L298 6 V36 L284 40 H16 L2 36 Z" fill="#6a4020" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
        f'<path d="M7 8 L20 5 H280 L293 8 V34 L280 37 H20 L7 34 Z" fill="#b87a3e"/>'
        f'<path d="M20 11 H280" stroke="#e0a860" stroke-width="2"/>'
        f'<circle cx="14" cy="21" r="3" fill="{GOLD}"/><circle cx="286" cy="21" r="3" fill="{GOLD}"/>'))
    write("MenuChapter", svg(280, 36,
        f'<rect x="1" y="1" width="278" height="34" rx="8" fill="#2e4060" stroke="{INK}" stroke-width="2"/>'
        f'<rect x="4" y="4" width="272" height="28" rx="6" fill="#466488"/>'
        f'<rect x="8" y="6" width="264" height="8" rx="4" fill="#ffffff" opacity="0.12"/>'))
    # The coin badge of the chapter not won yet; it covers the "won" mark behind it.
    write("MenuBadge", svg(64, 32,
        f'<rect x="0.5" y="0.5" width="63" height="31" rx="15.5" fill="#7a5a10"/>'
        f'<rect x="2.5" y="2.5" width="59" height="27" rx="13.5" fill="{GOLD}"/>'
        f'<circle cx="15" cy="16" r="9" fill="{GOLD_DARK}"/><polygon points="{star_points(15, 16, 5, 6, 2.6)}" fill="#fff2b0"/>'))
    write("MenuWon", svg(64, 32,
        f'<rect x="8" y="2" width="48" height="28" rx="14" fill="#2a5a34" stroke="{INK}" stroke-width="2"/>'
        f'<path d="M22 16 L29 23 L43 9" fill="none" stroke="{CREAM}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'))
    write("MenuFlag", svg(32, 48,
        f'<rect x="4" y="2" width="4" height="44" rx="2" fill="{CREAM}" stroke="{INK}" stroke-width="1"/>'
        f'<path d="M8 3 L31 4 L26 12 L31 21 L8 22 Z" fill="{LAMP}" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>'
        f'<ellipse cx="6" cy="45" rx="6" ry="2" fill="{INK}" opacity="0.6"/>'))
    # The two faces of a settings switch: on, knob right on green; off, knob left on slate.
    write("MenuSwitchOn", svg(170, 76,
        f'<rect x="3" y="6" width="164" height="66" rx="33" fill="{INK}" opacity="0.5"/>'
        f'<rect x="3" y="3" width="164" height="66" rx="33" fill="#3aa04a" stroke="{INK}" stroke-width="3"/>'
        f'<rect x="14" y="9" width="100" height="16" rx="8" fill="#ffffff" opacity="0.2"/>'
        f'<circle cx="134" cy="36" r="26" fill="{CREAM}" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="128" cy="29" r="8" fill="#ffffff" opacity="0.7"/>'))
    write("MenuSwitchOff", svg(170, 76,
        f'<rect x="3" y="6" width="164" height="66" rx="33" fill="{INK}" opacity="0.5"/>'
        f'<rect x="3" y="3" width="164" height="66" rx="33" fill="#4a4660" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="36" cy="36" r="26" fill="#a8a2b8" stroke="{INK}" stroke-width="3"/>'))
    write("MenuPill", svg(200, 64, '<rect x="0" y="0" width="200" height="64" rx="32" fill="#ffffff"/>'))


# ---------------------------------------------------------------- the corridor as one mesh
# One picture wraps the whole corridor piece: left wall, floor, right wall and ceiling side by
# side across the picture (in that order, each as wide as it is in the corridor: 5, 12, 5 and
# 12 units at 20 px a unit), the corridor's length (18 units) down the picture, its far end at
# the top. The walk scrolls it down the corridor, so everything here repeats exactly from the
# top edge to the bottom one, and slides past together: pillars, lamps, slabs and beams.

CORRIDOR_W, CORRIDOR_H = 680, 360
SEGMENTS = [("wallL", 0, 100), ("floor", 100, 340), ("wallR", 340, 440), ("ceiling", 440, 680)]


def corridor():
    W, H = CORRIDOR_W, CORRIDOR_H
    defs = (f'<radialGradient id="lamp" cx="50%" cy="50%" r="50%">{stops((0, "#ffd89a", 0.9), (0.25, LAMP, 0.55), (1, LAMP, 0))}</radialGradient>'
            f'<radialGradient id="pool" cx="50%" cy="50%" r="50%">{stops((0, LAMP, 0.35), (0.6, LAMP, 0.12), (1, LAMP, 0))}</radialGradient>'
            f'<linearGradient id="wl" x1="0%" y1="0%" x2="100%" y2="0%">{stops((0, "#2a2140", 1), (0.7, "#3e3152", 1), (1, "#2e2438", 1))}</linearGradient>'
            f'<linearGradient id="wr" x1="100%" y1="0%" x2="0%" y2="0%">{stops((0, "#2a2140", 1), (0.7, "#3e3152", 1), (1, "#2e2438", 1))}</linearGradient>')
    b = [f'<rect width="{W}" height="{H}" fill="#30253a"/>']
    # walls: stone courses run along the corridor (down the picture)
    for name, x0, x1 in SEGMENTS[0::2]:
        grad = "wl" if name == "wallL" else "wr"
        b.append(f'<rect x="{x0}" y="0" width="{x1 - x0}" height="{H}" fill="url(#{grad})"/>')
        # courses: lines down the strip, offset joints in each course
        top = x0 if name == "wallL" else x1  # the wall's top edge in the picture
        d = 1 if name == "wallL" else -1
        for k in range(1, 5):
            x = top + d * k * 18
            for j in range(4):
                yy = j * 90 + (45 if k % 2 else 0)
                b.append(f'<rect x="{min(x, x + d * 18)}" y="{yy}" width="18" height="2" fill="{NIGHT}" opacity="0.4"/>')
        # wainscot at the floor's edge
        base = x1 if name == "wallL" else x0
        b.append(f'<rect x="{base - 14 if name == "wallL" else base}" y="0" width="14" height="{H}" fill="#1e1628"/>')
        # two pillars and two lamps per piece; lamps between the pillars
        for py in (0, 180):
            for yy in (py - 360, py, py + 360):
                b.append(f'<rect x="{x0}" y="{yy - 14}" width="{x1 - x0}" height="28" fill="#4a3c5e"/>')
                b.append(f'<rect x="{x0}" y="{yy - 14}" width="{x1 - x0}" height="4" fill="#6e5a84"/>')
                b.append(f'<rect x="{x0}" y="{yy + 10}" width="{x1 - x0}" height="4" fill="{NIGHT}" opacity="0.7"/>')
        for ly in (90, 270):
            lx = top + d * 38  # a third of the way down from the top
            b.append(f'<ellipse cx="{lx}" cy="{ly}" rx="40" ry="60" fill="url(#lamp)"/>')
            b.append(f'<rect x="{lx - 5}" y="{ly - 6}" width="10" height="12" rx="2" fill="{LAMP}" stroke="{INK}" stroke-width="2"/>')
            b.append(f'<rect x="{lx + d * 6 - (0 if d > 0 else 6)}" y="{ly - 2}" width="6" height="4" fill="{INK}"/>')
    # floor: slabs in rows across the corridor, staggered; rows of 90 px repeat exactly
    fx0, fx1 = SEGMENTS[1][1], SEGMENTS[1][2]
    for r in range(4):
        y = r * 90
        off = 0 if r % 2 == 0 else 40
        for k in range(-1, 4):
            x = fx0 + off + k * 80
            lo, hi = max(x + 3, fx0), min(x + 77, fx1)
            if hi <= lo:
                continue
            shade = ["#4a3b4c", "#443648", "#4f3f50", "#463849"][(r + k) % 4]
            b.append(f'<rect x="{lo}" y="{y + 3}" width="{hi - lo}" height="84" rx="3" fill="{shade}"/>')
    for ly in (90, 270):
        for dy in (-360, 0, 360):
            b.append(f'<ellipse cx="{fx0 + 26}" cy="{ly + dy}" rx="60" ry="70" fill="url(#pool)"/>')
            b.append(f'<ellipse cx="{fx1 - 26}" cy="{ly + dy}" rx="60" ry="70" fill="url(#pool)"/>')
    # ceiling: dark boards with beams across, one over each pillar
    cx0, cx1 = SEGMENTS[3][1], SEGMENTS[3][2]
    b.append(f'<rect x="{cx0}" y="0" width="{cx1 - cx0}" height="{H}" fill="#17111f"/>')
    for py in (0, 180):
        for yy in (py - 360, py, py + 360):
            b.append(f'<rect x="{cx0}" y="{yy - 12}" width="{cx1 - cx0}" height="24" fill="#3a2a34"/>')
            b.append(f'<rect x="{cx0}" y="{yy + 8}" width="{cx1 - cx0}" height="4" fill="{NIGHT}"/>')
    return svg(W, H, "".join(b), defs)


def corridor_mesh():
    """The piece's mesh: vertices, uv and triangles for Resources/Scene/Scene1.json."""
    # The piece runs from z -8 to 10, so the first one reaches back under the stage camera; its
    # node sits at z 9, behind everything standing on the stage, and is drawn first.
    length, z0 = 18, -17
    path = [(-6, 5), (-6, 0), (6, 0), (6, 5), (-6, 5)]  # wall tops and bottoms, ceiling back
    u = [s[1] / CORRIDOR_W for s in SEGMENTS] + [1.0]
    verts, uv, tris = [], [], []
    for i in range(4):
        (xa, ya), (xb, yb) = path[i], path[i + 1]
        n = len(verts)
        verts += [[xa, ya, z0], [xb, yb, z0], [xa, ya, z0 + length], [xb, yb, z0 + length]]
        uv += [[u[i], 0], [u[i + 1], 0], [u[i], 1], [u[i + 1], 1]]
        tris += [n, n + 2, n + 1, n + 2, n + 3, n + 1]
    return {"vertices": verts, "uv": uv, "triangles": tris}


def pos_mark_boss():
    # The boss's ground: a ring of dusk-red light with runes of gold around its shadow.
    defs = (f'<radialGradient id="s" cx="50%" cy="50%" r="50%">{stops((0, INK, 0.75), (0.55, INK, 0.4), (0.75, "#ff5a3a", 0.55), (1, "#ff5a3a", 0))}</radialGradient>')
    body = '<ellipse cx="64" cy="16" rx="64" ry="16" fill="url(#s)"/>'
    body += f'<ellipse cx="64" cy="16" rx="50" ry="11" fill="none" stroke="{GOLD}" stroke-width="1.5" stroke-dasharray="6 5" opacity="0.9"/>'
    return svg(128, 32, body, defs)
