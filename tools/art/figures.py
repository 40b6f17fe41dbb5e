"""The five heroes and the three enemy kinds, with every picture each one shows."""

import math

from palette import *  # noqa: F403

K = INK
SW = 4  # outline width of figures, in a 128 box


def o(extra=""):
    return f'stroke="{K}" stroke-width="{SW}" stroke-linejoin="round" stroke-linecap="round"{extra}'


# ---------------------------------------------------------------- heroes
# Each hero is drawn in a 128 x 128 box standing on y = 118, lit from the upper left. A drawing
# takes a colour map p: M main, L light, D dark, S skin, T skin shade, H hair, X steel,
# Y steel shade, W wood, C cream, G glow (the hero's magic), A accent.


def hero_palette(i):
    name, role, base, light, dark = HEROES[i]
    glow = {0: "#ffe3b0", 1: "#e9ffd8", 2: "#bfe6ff", 3: POISON, 4: "#fff6c8"}[i]
    accent = {0: CREAM, 1: CREAM, 2: GOLD, 3: "#2a1e3a", 4: "#e04a3a"}[i]
    return dict(M=base, L=light, D=dark, S=SKIN, T=SKIN_SHADE, H=HAIR, X=STEEL, Y=STEEL_DARK,
                W=WOOD, C=CREAM, G=glow, A=accent)


def eyes(x, y, gap=9, p=None):
    return (f'<rect x="{x - gap / 2 - 2}" y="{y}" width="4" height="5" rx="1" fill="{K}"/>'
            f'<rect x="{x + gap / 2 - 2}" y="{y}" width="4" height="5" rx="1" fill="{K}"/>')


def hero_strike(p):
    # Akane: a swordswoman, blade raised over her right shoulder, headband tails flying.
    return (
        # blade behind the head
        f'<path d="M86 60 L116 8 L122 12 L94 64 Z" fill="{p["X"]}" {o()}/>'
        f'<path d="M114 12 L118 8 L120 10" fill="none" stroke="{p["C"]}" stroke-width="2"/>'
        # hakama
        f'<path d="M42 88 H86 L96 116 H72 L64 100 L56 116 H32 Z" fill="{p["D"]}" {o()}/>'
        # body
        f'<path d="M40 58 Q64 50 88 58 L90 92 H38 Z" fill="{p["M"]}" {o()}/>'
        f'<path d="M42 60 Q50 56 56 56 L54 90 H40 Z" fill="{p["L"]}" opacity="0.8"/>'
        f'<path d="M50 56 L78 90" stroke="{p["C"]}" stroke-width="5"/>'
        f'<rect x="38" y="84" width="52" height="8" fill="{p["H"]}" {o()}/>'
        # arms: both hands on the hilt at the right shoulder
        f'<path d="M44 64 C52 76 72 76 84 66" fill="none" stroke="{p["M"]}" stroke-width="10" stroke-linecap="round"/>'
        f'<path d="M80 74 L92 54" stroke="{p["H"]}" stroke-width="7" stroke-linecap="round"/>'
        f'<path d="M78 64 L96 70" stroke="{p["A"]}" stroke-width="5" stroke-linecap="round"/>'
        f'<circle cx="86" cy="66" r="6" fill="{p["S"]}" {o()}/>'
        # head
        f'<circle cx="60" cy="38" r="15" fill="{p["S"]}" {o()}/>'
        f'<path d="M45 36 C45 22 54 20 60 20 C70 20 76 26 75 36 C68 30 54 30 45 36 Z" fill="{p["H"]}" {o()}/>'
        f'<circle cx="60" cy="16" r="6" fill="{p["H"]}" {o()}/>'
        f'<path d="M45 33 H75" stroke="{p["M"]}" stroke-width="5"/>'
        f'<path d="M46 33 C36 30 30 36 22 34 M46 35 C38 38 32 44 24 44" fill="none" stroke="{p["M"]}" stroke-width="4" stroke-linecap="round"/>'
        + eyes(60, 40, 10)
    )


def hero_heal(p):
    # Midori: a hooded healer in a wide robe, with a tall staff crowned by a glowing leaf.
    return (
        f'<path d="M28 14 V116" stroke="{K}" stroke-width="9" stroke-linecap="round"/>'
        f'<path d="M28 14 V116" stroke="{p["W"]}" stroke-width="5" stroke-linecap="round"/>'
        f'<circle cx="28" cy="16" r="12" fill="{p["G"]}" {o()}/>'
        f'<path d="M25 9 H31 V13 H35 V19 H31 V23 H25 V19 H21 V13 H25 Z" fill="{p["M"]}"/>'
        # robe
        f'<path d="M64 46 C50 46 44 60 42 76 L30 116 H98 L86 76 C84 60 78 46 64 46 Z" fill="{p["M"]}" {o()}/>'
        f'<path d="M50 54 C46 64 44 80 40 116 H54 L58 60 Z" fill="{p["L"]}" opacity="0.7"/>'
        f'<rect x="60" y="62" width="8" height="54" fill="{p["C"]}"/>'
        f'<path d="M60 72 H68 M64 68 V76" stroke="{p["D"]}" stroke-width="3"/>'
        # sleeve and hand on the staff
        f'<path d="M50 62 C40 68 34 72 30 74" fill="none" stroke="{p["M"]}" stroke-width="11" stroke-linecap="round"/>'
        f'<circle cx="30" cy="73" r="6" fill="{p["S"]}" {o()}/>'
        # hood and face
        f'<path d="M42 50 C40 26 52 16 64 16 C78 16 88 26 86 50 L78 58 H50 Z" fill="{p["D"]}" {o()}/>'
        f'<circle cx="64" cy="42" r="13" fill="{p["S"]}" {o()}/>'
        f'<path d="M51 40 C52 30 58 28 64 28 C72 28 77 32 77 40 C70 34 58 34 51 40 Z" fill="{p["H"]}"/>'
        + eyes(64, 42, 9)
        + f'<path d="M60 50 Q64 53 68 50" fill="none" stroke="{K}" stroke-width="2"/>'
    )


def hero_blast(p):
    # Aoi: a mage under a tall bent hat, a crackling orb held high.
    return (
        # robe
        f'<path d="M46 60 H82 L94 116 H34 Z" fill="{p["M"]}" {o()}/>'
        f'<path d="M48 62 H58 L52 116 H38 Z" fill="{p["L"]}" opacity="0.6"/>'
        f'<path d="M40 104 H88" stroke="{p["A"]}" stroke-width="5"/>'
        f'<path d="M60 62 L64 86 L68 62" fill="none" stroke="{p["A"]}" stroke-width="4"/>'
        # raised arm and orb
        f'<path d="M78 66 C88 60 94 52 96 44" fill="none" stroke="{p["M"]}" stroke-width="11" stroke-linecap="round"/>'
        f'<circle cx="98" cy="44" r="5" fill="{p["S"]}" {o()}/>'
        f'<circle cx="100" cy="28" r="14" fill="url(#orb)" {o()}/>'
        f'<path d="M92 22 L98 28 L94 32 L104 36" fill="none" stroke="{p["C"]}" stroke-width="2.5" stroke-linecap="round"/>'
        # face and beard
        f'<circle cx="62" cy="50" r="12" fill="{p["S"]}" {o()}/>'
        f'<path d="M52 54 C54 68 70 68 72 54 C68 58 56 58 52 54 Z" fill="{p["C"]}" {o(" ")}/>'
        + eyes(62, 47, 9)
        # hat
        + f'<path d="M46 42 L58 8 C62 0 76 2 84 10 L74 14 L80 42 Z" fill="{p["M"]}" {o()}/>'
        f'<path d="M56 14 L50 40 H58 Z" fill="{p["L"]}" opacity="0.6"/>'
        f'<ellipse cx="63" cy="42" rx="30" ry="7" fill="{p["D"]}" {o()}/>'
        f'<path d="M50 36 H78" stroke="{p["A"]}" stroke-width="5"/>'
    )


def hero_poison(p):
    # Shion: a crouching hooded rogue, masked, holding out a flask of green poison.
    return (
        # cloak
        f'<path d="M24 116 C24 84 34 60 58 54 C84 50 98 74 98 116 Z" fill="{p["M"]}" {o()}/>'
        f'<path d="M30 112 C30 88 38 70 52 62 L50 112 Z" fill="{p["L"]}" opacity="0.55"/>'
        f'<path d="M40 116 L48 100 M86 116 L80 100" stroke="{K}" stroke-width="3"/>'
        # arm and flask
        f'<path d="M70 74 C82 78 90 80 96 80" fill="none" stroke="{p["D"]}" stroke-width="11" stroke-linecap="round"/>'
        f'<rect x="98" y="54" width="9" height="12" fill="{p["C"]}" {o()}/>'
        f'<circle cx="102" cy="78" r="13" fill="{p["G"]}" {o()}/>'
        f'<path d="M91 80 C96 76 100 84 108 78 C110 88 94 92 91 80 Z" fill="{POISON_DARK}" opacity="0.6"/>'
        f'<circle cx="98" cy="72" r="3" fill="{p["C"]}"/>'
        f'<circle cx="93" cy="80" r="6" fill="{p["S"]}" {o()}/>'
        # pointed hood, trailing back
        f'<path d="M40 62 C34 40 46 22 64 22 C82 22 90 36 86 58 Z" fill="{p["D"]}" {o()}/>'
        f'<path d="M46 34 C34 30 22 34 14 26 C20 40 30 48 42 48 Z" fill="{p["D"]}" {o()}/>'
        f'<ellipse cx="68" cy="44" rx="13" ry="11" fill="#241a30"/>'
        f'<ellipse cx="63" cy="42" rx="3" ry="2.2" fill="{p["G"]}"/>'
        f'<ellipse cx="73" cy="42" rx="3" ry="2.2" fill="{p["G"]}"/>'
        f'<path d="M56 48 C62 52 74 52 82 48 L80 58 H58 Z" fill="{p["A"]}" {o()}/>'
    )


def hero_volley(p):
    # Kiiro: an archer with spiky hair, a great bow drawn, a red scarf streaming behind.
    return (
        # scarf tails
        f'<path d="M68 56 C86 50 100 58 120 48 C112 62 98 66 76 64 Z" fill="{p["A"]}" {o()}/>'
        # quiver
        f'<rect x="74" y="48" width="12" height="38" rx="3" transform="rotate(24 80 66)" fill="{p["W"]}" {o()}/>'
        f'<path d="M84 44 L92 34 M90 48 L100 40" stroke="{p["C"]}" stroke-width="4" stroke-linecap="round"/>'
        # legs
        f'<path d="M48 92 L40 116 H52 L60 96 L68 116 H80 L74 92 Z" fill="{p["D"]}" {o()}/>'
        # tunic
        f'<path d="M46 56 H78 L82 96 H42 Z" fill="{p["M"]}" {o()}/>'
        f'<path d="M48 58 H56 L52 94 H44 Z" fill="{p["L"]}" opacity="0.7"/>'
        f'<rect x="42" y="84" width="40" height="7" fill="{p["W"]}" {o()}/>'
        # bow and arrow
        f'<path d="M30 10 C6 38 6 86 30 114" fill="none" stroke="{K}" stroke-width="9" stroke-linecap="round"/>'
        f'<path d="M30 10 C6 38 6 86 30 114" fill="none" stroke="{p["W"]}" stroke-width="5" stroke-linecap="round"/>'
        f'<path d="M30 10 L56 62 L30 114" fill="none" stroke="{p["C"]}" stroke-width="2"/>'
        f'<path d="M10 62 H58" stroke="{p["C"]}" stroke-width="3"/>'
        f'<path d="M4 62 L14 56 L14 68 Z" fill="{p["X"]}" {o()}/>'
        f'<path d="M48 62 C52 64 54 66 58 64" fill="none" stroke="{p["M"]}" stroke-width="10" stroke-linecap="round"/>'
        f'<circle cx="14" cy="62" r="5" fill="{p["S"]}" {o()}/>'
        f'<path d="M48 64 C36 64 24 62 16 62" fill="none" stroke="{p["M"]}" stroke-width="9" stroke-linecap="round"/>'
        f'<circle cx="56" cy="63" r="5" fill="{p["S"]}" {o()}/>'
        # head with spiky hair
        f'<circle cx="62" cy="40" r="14" fill="{p["S"]}" {o()}/>'
        f'<path d="M46 38 L44 22 L52 28 L56 14 L62 24 L70 12 L72 26 L82 22 L78 38 C70 30 56 30 46 38 Z" fill="{p["H"]}" {o()}/>'
        f'<path d="M48 35 H78" stroke="{p["A"]}" stroke-width="4"/>'
        + eyes(60, 42, 9)
    )


HERO_DRAW = [hero_strike, hero_heal, hero_blast, hero_poison, hero_volley]


def map_palette(p, fn):
    return {k: fn(v) for k, v in p.items()}


def dimmed(c):
    # Resting (after acting, or sitting a stage out): the hero keeps its own colours, only
    # softened towards the dusk, so it reads as "done for this turn", never as fallen or locked.
    return scale(mix(c, "#8a84a8", 0.28), 0.86)


def rest_mark():
    # A small cream crescent with two "z" strokes over the shoulder: resting.
    return (f'<path d="M104 8 A13 13 0 1 0 118 26 A10 10 0 1 1 104 8 Z" fill="{CREAM}" stroke="{K}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M84 14 H92 L84 22 H92 M90 2 H96 L90 8 H96" fill="none" stroke="{CREAM}" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>')


def fallen(c):
    return scale(mix(grey(c), "#6a4a58", 0.4), 0.5)


def hero_svg(i, pic):
    p = hero_palette(i)
    draw = HERO_DRAW[i]
    defs = ""
    glowc = p["G"]
    if pic == 1:
        p = map_palette(p, fallen)
    elif pic == 2:
        p = map_palette(p, dimmed)
    elif pic == 3:
        p = map_palette(p, lambda c: mix(c, "#ffffff", 0.12))
    orb_light = mix(p["G"], "#ffffff", 0.5)
    defs += (f'<radialGradient id="orb" cx="0.4" cy="0.35" r="0.6"><stop offset="0" stop-color="{orb_light}"/>'
             f'<stop offset="1" stop-color="{p["M"] if i == 2 else p["G"]}"/></radialGradient>')
    shadow = f'<ellipse cx="64" cy="118" rx="38" ry="7" fill="{K}" opacity="0.5"/>'
    body = ""
    if pic == 3:
        blue, blue_l = HEROES[2][2], HEROES[2][3]
        defs += (f'<radialGradient id="aura" cx="0.5" cy="0.55" r="0.5"><stop offset="0" stop-color="{blue_l}" stop-opacity="0.85"/>'
                 f'<stop offset="0.7" stop-color="{blue}" stop-opacity="0.45"/><stop offset="1" stop-color="{blue}" stop-opacity="0"/></radialGradient>')
        body += '<circle cx="64" cy="66" r="64" fill="url(#aura)"/>'
        for x, y, s in ((16, 96, 8), (108, 100, 7), (20, 40, 6), (104, 56, 9)):
            body += f'<polygon points="{x},{y - s} {x + s},{y} {x + s / 2.5},{y} {x + s / 2.5},{y + s} {x - s / 2.5},{y + s} {x - s / 2.5},{y} {x - s},{y}" fill="{blue_l}" stroke="{K}" stroke-width="2"/>'
    body += shadow
    fig = draw(p)
    if pic == 1:
        # Fallen: lying on the ground, face down, drained of colour.
        body += f'<g transform="translate(62 96) rotate(-84) scale(0.8) translate(-64 -64)">{fig}</g>'
    elif pic == 2:
        # Resting: at ease, shoulders down, the weapon lowered with the figure.
        body += f'<g transform="translate(64 118) scale(1.0 0.94) translate(-64 -116)">{fig}</g>' + rest_mark()
    else:
        body += fig
    if pic == 3:
        # the "x2" badge of the doubled power
        body += (f'<circle cx="106" cy="20" r="17" fill="{HEROES[2][2]}" stroke="{CREAM}" stroke-width="3"/>'
                 f'<path d="M95 14 L103 24 M103 14 L95 24" stroke="{CREAM}" stroke-width="3.5" stroke-linecap="round"/>'
                 f'<path d="M106 13 C108 9 116 10 115 15 C114 19 107 22 106 26 H116" fill="none" stroke="{CREAM}" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">'
            f'<defs>{defs}</defs>{body}</svg>\n')


def skill_icon():
    # The skill medallion the skill counter is printed on: dark enough for white figures.
    d = HEROES[2][4]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
            f'<defs><radialGradient id="m" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#5b4a9a"/>'
            f'<stop offset="1" stop-color="#241a4a"/></radialGradient></defs>'
            f'<circle cx="32" cy="33" r="29" fill="{K}" opacity="0.5"/>'
            f'<polygon points="32,1 39,10 50,6 50,17 61,22 54,31 61,40 50,45 50,56 39,52 32,61 25,52 14,56 14,45 3,40 10,31 3,22 14,17 14,6 25,10" '
            f'fill="{GOLD}" stroke="{K}" stroke-width="3" stroke-linejoin="round"/>'
            f'<circle cx="32" cy="31" r="20" fill="url(#m)" stroke="{K}" stroke-width="2.5"/>'
            f'<path d="M18 24 C22 16 30 13 38 14" fill="none" stroke="#ffffff" stroke-width="2.5" opacity="0.35" stroke-linecap="round"/>'
            '</svg>\n')


# ---------------------------------------------------------------- enemies
# 128 x 160 boxes, feet on y = 154. Each kind is drawn from a pose (idle, hit, attack, poison)
# and whether its armour holds. Hit: thrown back and flashed pale; attack: leaning in, weapon
# up, eyes burning; poison: tinted sick green, bubbles rising, shoulders down.

E_EYE = "#ffd23f"
E_EYE_ATTACK = "#ff5a2a"


def e_colours(pose, base):
    def f(c):
        if pose == "hit":
            return mix(c, "#fff2ee", 0.55)
        if pose == "poison":
            return mix(c, "#7fbf3a", 0.45)
        return c
    return {k: f(v) for k, v in base.items()}


def bandit(c, pose, armour):
    # A hooded brigand with a long knife; armour: an iron cap and a round wooden buckler.
    up = pose == "attack"
    eye = E_EYE_ATTACK if up else c["eye"]
    knife = (f'<path d="M92 40 L98 14 L104 42 Z" fill="{c["steel"]}" {o()}/><rect x="94" y="40" width="8" height="18" fill="{c["wood"]}" {o()}/>'
             if up else
             f'<path d="M96 110 L120 126 L100 104 Z" fill="{c["steel"]}" {o()}/><rect x="88" y="98" width="12" height="8" transform="rotate(35 94 102)" fill="{c["wood"]}" {o()}/>')
    arm = (f'<path d="M84 84 C92 74 96 64 98 56" fill="none" stroke="{c["cloak"]}" stroke-width="13" stroke-linecap="round"/>'
           if up else
           f'<path d="M84 84 C90 94 92 100 94 104" fill="none" stroke="{c["cloak"]}" stroke-width="13" stroke-linecap="round"/>')
    s = (
        f'<path d="M36 154 L42 118 H86 L92 154 H70 L64 132 L58 154 Z" fill="{c["legs"]}" {o()}/>'
        f'<path d="M30 128 C30 94 40 72 64 70 C88 72 98 94 98 128 Z" fill="{c["cloak"]}" {o()}/>'
        f'<path d="M36 124 C36 98 44 80 56 76 L52 124 Z" fill="{c["light"]}" opacity="0.6"/>'
        f'<rect x="34" y="112" width="60" height="9" fill="{c["belt"]}" {o()}/>'
        + arm + knife
        # hood
        + f'<path d="M38 76 C34 44 46 26 64 26 C82 26 94 44 90 76 C80 82 48 82 38 76 Z" fill="{c["hood"]}" {o()}/>'
        f'<ellipse cx="64" cy="58" rx="18" ry="15" fill="{c["shade"]}"/>'
        f'<path d="M50 54 L60 57 M78 54 L68 57" stroke="{eye}" stroke-width="4" stroke-linecap="round"/>'
        f'<path d="M48 64 C56 72 72 72 80 64 L78 76 H50 Z" fill="{c["mask"]}" {o()}/>'
    )
    if armour:
        s += (f'<path d="M40 44 C44 24 84 24 88 44 C80 38 48 38 40 44 Z" fill="{c["steel"]}" {o()}/>'
              f'<path d="M64 26 V40" stroke="{c["steeld"]}" stroke-width="4"/>'
              f'<circle cx="40" cy="104" r="22" fill="{c["wood"]}" {o()}/>'
              f'<circle cx="40" cy="104" r="16" fill="none" stroke="{c["steeld"]}" stroke-width="4"/>'
              f'<circle cx="40" cy="104" r="6" fill="{c["steel"]}" {o()}/>')
    else:
        s += (f'<path d="M46 92 L58 100 M52 88 L50 98" stroke="{K}" stroke-width="3" stroke-linecap="round"/>'
              f'<path d="M76 40 L82 34" stroke="{K}" stroke-width="3"/>')
    return s


def slime(c, pose, armour):
    # A bog slime that spits poison; armour: an iron pot on its head and a riveted plate.
    up = pose == "attack"
    eye = E_EYE_ATTACK if up else c["eye"]
    top = 46 if up else 62
    s = (
        f'<path d="M18 152 C14 110 30 {top} 64 {top} C98 {top} 114 110 110 152 Z" fill="{c["body"]}" {o()}/>'
        f'<path d="M28 146 C26 114 36 {top + 14} 56 {top + 6} C44 {top + 24} 40 120 42 146 Z" fill="{c["light"]}" opacity="0.55"/>'
        f'<path d="M30 150 C36 158 44 158 50 150 C56 158 66 158 72 150 C78 158 90 158 98 150" fill="none" stroke="{K}" stroke-width="3"/>'
        f'<circle cx="84" cy="{top + 40}" r="6" fill="{c["spot"]}"/><circle cx="40" cy="{top + 56}" r="5" fill="{c["spot"]}"/>'
        f'<circle cx="92" cy="{top + 66}" r="4" fill="{c["spot"]}"/><circle cx="58" cy="{top + 76}" r="4" fill="{c["spot"]}"/>'
        f'<ellipse cx="50" cy="{top + 26}" rx="9" ry="11" fill="{c["white"]}" {o()}/>'
        f'<ellipse cx="78" cy="{top + 26}" rx="9" ry="11" fill="{c["white"]}" {o()}/>'
        f'<circle cx="52" cy="{top + 28}" r="4.5" fill="{eye if up else K}"/><circle cx="76" cy="{top + 28}" r="4.5" fill="{eye if up else K}"/>'
    )
    if up:
        s += (f'<ellipse cx="64" cy="{top + 52}" rx="16" ry="12" fill="{K}"/>'
              f'<circle cx="64" cy="{top + 18}" r="0" fill="none"/>'
              f'<path d="M64 {top + 46} C70 {top + 30} 88 {top + 10} 100 {top - 8}" fill="none" stroke="{POISON}" stroke-width="8" stroke-linecap="round"/>'
              f'<circle cx="104" cy="{top - 14}" r="9" fill="{POISON}" {o()}/>')
    else:
        s += (f'<path d="M52 {top + 48} C58 {top + 54} 70 {top + 54} 76 {top + 48}" fill="none" stroke="{K}" stroke-width="3.5" stroke-linecap="round"/>'
              f'<path d="M60 {top + 51} V{top + 62}" stroke="{POISON}" stroke-width="4" stroke-linecap="round"/>'
              f'<circle cx="60" cy="{top + 64}" r="3.5" fill="{POISON}"/>')
    if armour:
        s += (f'<path d="M36 {top + 8} C36 {top - 14} 92 {top - 14} 92 {top + 8} Z" fill="{c["steel"]}" {o()}/>'
              f'<rect x="30" y="{top + 4}" width="68" height="8" rx="3" fill="{c["steeld"]}" {o()}/>'
              f'<path d="M22 128 C40 122 88 122 106 128 L108 142 C88 136 40 136 20 142 Z" fill="{c["steel"]}" {o()}/>'
              f'<circle cx="36" cy="132" r="2.5" fill="{K}"/><circle cx="64" cy="129" r="2.5" fill="{K}"/><circle cx="92" cy="132" r="2.5" fill="{K}"/>')
    else:
        s += f'<path d="M44 {top + 6} C50 {top - 2} 58 {top - 2} 62 {top + 2}" fill="none" stroke="{c["light"]}" stroke-width="4" stroke-linecap="round"/>'
    return s


def captain(c, pose, armour):
    # The iron captain, the boss: horned helm, red cape, a great axe; unarmoured he is a
    # scarred brute in a dark gambeson with one horn left on a cracked helm.
    up = pose == "attack"
    eye = E_EYE_ATTACK if up else c["eye"]
    s = (
        f'<path d="M22 150 C20 112 30 74 64 70 C98 74 108 112 106 150 Z" fill="{c["cape"]}" {o()}/>'
        f'<path d="M40 154 L44 120 H84 L88 154 H70 L64 134 L58 154 Z" fill="{c["legs"]}" {o()}/>'
        f'<path d="M34 70 H94 L88 124 H40 Z" fill="{c["body"]}" {o()}/>'
        f'<path d="M36 72 H50 L48 122 H40 Z" fill="{c["light"]}" opacity="0.5"/>'
        f'<rect x="38" y="114" width="52" height="10" fill="{c["belt"]}" {o()}/>'
        f'<rect x="58" y="113" width="12" height="12" fill="{GOLD}" {o()}/>'
    )
    if up:
        axe = (f'<path d="M96 96 L106 8" stroke="{K}" stroke-width="10" stroke-linecap="round"/>'
               f'<path d="M96 96 L106 8" stroke="{c["wood"]}" stroke-width="6" stroke-linecap="round"/>'
               f'<path d="M104 14 C126 14 126 44 106 46 C112 36 112 24 104 14 Z" fill="{c["blade"]}" {o()}/>'
               f'<path d="M104 14 C84 12 82 40 104 44 C98 34 98 22 104 14 Z" fill="{c["blade"]}" {o()}/>'
               f'<path d="M86 80 C92 68 98 56 102 48" fill="none" stroke="{c["body"]}" stroke-width="14" stroke-linecap="round"/>'
               f'<circle cx="102" cy="50" r="7" fill="{c["skin"]}" {o()}/>')
    else:
        axe = (f'<path d="M102 152 L106 52" stroke="{K}" stroke-width="10" stroke-linecap="round"/>'
               f'<path d="M102 152 L106 52" stroke="{c["wood"]}" stroke-width="6" stroke-linecap="round"/>'
               f'<path d="M106 56 C128 56 128 88 106 90 C112 80 112 66 106 56 Z" fill="{c["blade"]}" {o()}/>'
               f'<path d="M88 82 C96 90 100 96 104 100" fill="none" stroke="{c["body"]}" stroke-width="14" stroke-linecap="round"/>'
               f'<circle cx="104" cy="100" r="7" fill="{c["skin"]}" {o()}/>')
    s += axe
    s += (f'<path d="M40 80 C34 90 30 100 30 112" fill="none" stroke="{c["body"]}" stroke-width="14" stroke-linecap="round"/>'
          f'<circle cx="30" cy="114" r="7" fill="{c["skin"]}" {o()}/>')
    # head
    s += (f'<path d="M46 66 C44 44 52 34 64 34 C76 34 84 44 82 66 Z" fill="{c["skin"]}" {o()}/>'
          f'<path d="M52 50 L60 53 M76 50 L68 53" stroke="{K}" stroke-width="4" stroke-linecap="round"/>'
          f'<path d="M54 62 H74" stroke="{K}" stroke-width="3"/>')
    if armour:
        s += (
            f'<path d="M26 72 C26 60 42 58 48 66 L46 84 C38 86 28 82 26 72 Z" fill="{c["steel"]}" {o()}/>'
            f'<path d="M102 72 C102 60 86 58 80 66 L82 84 C90 86 100 82 102 72 Z" fill="{c["steel"]}" {o()}/>'
            f'<path d="M42 74 H86 L82 108 C70 114 58 114 46 108 Z" fill="{c["steel"]}" {o()}/>'
            f'<path d="M64 76 V108 M50 84 H78" stroke="{c["steeld"]}" stroke-width="3"/>'
            f'<path d="M42 56 C40 30 88 30 86 56 L84 70 H44 Z" fill="{c["steel"]}" {o()}/>'
            f'<rect x="48" y="48" width="32" height="7" rx="2" fill="{K}"/>'
            f'<path d="M51 51 H60 M68 51 H77" stroke="{eye}" stroke-width="3.5" stroke-linecap="round"/>'
            f'<path d="M44 40 C30 36 24 22 26 10 C34 22 40 28 50 32 Z" fill="{c["horn"]}" {o()}/>'
            f'<path d="M84 40 C98 36 104 22 102 10 C94 22 88 28 78 32 Z" fill="{c["horn"]}" {o()}/>'
            f'<path d="M60 30 L64 18 L68 30 Z" fill="{GOLD}" {o()}/>'
        )
    else:
        s += (
            f'<path d="M46 48 C44 30 84 30 82 48 C74 42 54 42 46 48 Z" fill="{c["steeld"]}" {o()}/>'
            f'<path d="M58 34 L62 42 L58 46" fill="none" stroke="{K}" stroke-width="2.5"/>'
            f'<path d="M84 40 C98 36 104 22 102 10 C94 22 88 28 78 32 Z" fill="{c["horn"]}" {o()}/>'
            f'<path d="M46 40 C40 38 38 34 38 30 L46 34 Z" fill="{c["horn"]}" {o()}/>'
            f'<circle cx="56" cy="51" r="2.5" fill="{eye}"/><circle cx="72" cy="51" r="2.5" fill="{eye}"/>'
            f'<path d="M70 56 L78 64" stroke="{c["scar"]}" stroke-width="2.5"/>'
            f'<path d="M50 90 L60 96 M72 86 L80 100" stroke="{K}" stroke-width="3" stroke-linecap="round"/>'
        )
    return s


ENEMY_BASE = [
    (bandit, dict(cloak="#8a4f3a", light="#b0714f", hood="#6a3a30", shade="#2a1a20", mask="#3a2a2e",
                  legs="#3a2c3a", belt="#2b1e2e", steel=STEEL, steeld=STEEL_DARK, wood=WOOD,
                  eye=E_EYE)),
    (slime, dict(body="#3f8a86", light="#7ac6b8", spot="#2a5e5c", white="#eef6e8", steel=STEEL,
                 steeld=STEEL_DARK, wood=WOOD, eye=E_EYE)),
    (captain, dict(cape="#8c1c2c", body="#3a3048", light="#5e5070", legs="#2a2236", belt="#1e1828",
                   steel="#b8c0d4", steeld="#6e7488", horn="#efe2c4", skin="#c99a7a", blade=STEEL,
                   wood=WOOD, scar="#8a3a3a", eye="#ff3a2a")),
]


def enemy_svg(kind, idx):
    armour = idx < 4
    pose = ["idle", "hit", "attack", "poison"][idx % 4]
    draw, base = ENEMY_BASE[kind]
    c = e_colours(pose, base)
    fig = draw(c, pose, armour)
    defs = ""
    body = f'<ellipse cx="64" cy="153" rx="44" ry="6" fill="{K}" opacity="0.55"/>'
    if kind == 2:
        # the boss stands in a ring of dusk-red light
        defs = ('<radialGradient id="boss" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ff5a3a" stop-opacity="0.5"/>'
                '<stop offset="1" stop-color="#ff5a3a" stop-opacity="0"/></radialGradient>')
        body = '<ellipse cx="64" cy="150" rx="62" ry="12" fill="url(#boss)"/>' + body
    if pose == "hit":
        fig = f'<g transform="rotate(9 64 154) translate(6 0)">{fig}</g>'
    elif pose == "attack":
        fig = f'<g transform="rotate(-6 64 154) translate(-2 -4)">{fig}</g>'
    elif pose == "poison":
        fig = f'<g transform="translate(0 6) scale(1 0.96)">{fig}</g>'
    body += fig
    if pose == "poison":
        for x, y, r in ((34, 30, 7), (50, 14, 5), (92, 22, 8), (104, 44, 5), (70, 8, 4)):
            body += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{POISON}" stroke="{POISON_DARK}" stroke-width="2" opacity="0.9"/>'
    if pose == "hit":
        body += (f'<path d="M14 40 L30 48 M10 64 L28 64 M16 88 L30 80" stroke="{CREAM}" stroke-width="4" stroke-linecap="round"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="160" viewBox="0 0 128 160">'
            + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>\n")


def write_all(write):
    for i in range(5):
        for pic in range(4):
            write(f"Ren{i}_{pic}", hero_svg(i, pic))
    write("UI_Skill", skill_icon())
    for kind in range(3):
        for idx in range(8):
            write(f"Enemy{kind + 1}_{idx}", enemy_svg(kind, idx))
