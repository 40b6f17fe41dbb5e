"""The one palette of Vespertop's pictures (docs/art.md explains each entry).

Every picture generator imports its colours from here, so a colour changed here changes
everywhere it is used."""

# Ink and light: the outline of every figure and tile, the warm lamp light, the cream highlight.
INK = "#1c1626"
CREAM = "#fff1d6"
LAMP = "#ffb85c"
GOLD = "#f2c14e"
GOLD_DARK = "#a8741c"

# The corridor at dusk, from the deepest shadow up to the lit stone.
NIGHT = "#120e1c"
DUSK0 = "#1d1730"
DUSK1 = "#2a2140"
DUSK2 = "#3a2e55"
DUSK3 = "#54466f"
STONE = "#6e6484"

# Poison is the same acid green everywhere: the player's poisoned bar, clouds, bubbles.
POISON = "#9be14b"
POISON_DARK = "#3f7a22"
# A hit on the player and an enemy's blow.
HURT = "#ff4a3d"

SKIN = "#f2c7a0"
SKIN_SHADE = "#c98f6c"
HAIR = "#2b1e2e"
WOOD = "#8a5a34"
STEEL = "#cdd5e4"
STEEL_DARK = "#7c8398"

# The five heroes: (name, role, base, light, dark). Base luminances step from 34 % to 78 %, so
# the five colours also differ in greyscale; each tile carries its role's symbol as well.
HEROES = [
    ("Akane", "strike", "#e04a3a", "#ff8d6e", "#8a2230"),
    ("Midori", "heal", "#72d860", "#b6f59a", "#2f7a3a"),
    ("Aoi", "blast", "#3056c4", "#7fa2ff", "#1a2a6e"),
    ("Shion", "poison", "#b062e6", "#dba4ff", "#5a2a82"),
    ("Kiiro", "volley", "#f5c93a", "#fff09a", "#a36a12"),
]


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in rgb)


def mix(a, b, t):
    """a moved toward b by t (0..1)."""
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def luma(c):
    r, g, b = hex_rgb(c)
    return 0.299 * r + 0.587 * g + 0.114 * b


def grey(c):
    v = luma(c)
    return rgb_hex((v, v, v))


def scale(c, k):
    return rgb_hex(tuple(v * k for v in hex_rgb(c)))
