"""ui.py -- HUD and menu art: currencies, buttons, panels, icons, wheel, boosters, rewards, store.

Buttons and panels are drawn for nine-slice scaling: keep the corner margin given in the README
notes unscaled. Icons are 128 x 128 with a 10 px safe margin unless noted; white parts of
"white" sprites are meant to be tinted by the engine.
"""

import math

from svg import *

BUTTON_COLOURS = {"green": (GREEN, GREEN_DARK), "blue": (BLUE, BLUE_DARK), "orange": (ORANGE, ORANGE_DARK),
                  "red": (RED, RED_DARK), "purple": (PURPLE, PURPLE_DARK), "grey": (GREY, GREY_DARK),
                  "gold": (GOLD, GOLD_DARK)}


# --------------------------------------------------------------------------------------------
# Currencies

def coin(cx, cy, r):
    return [circle(cx, cy + r * 0.12, r, fill=GOLD_DARK, stroke=INK, sw=max(4, r * 0.12)),
            circle(cx, cy, r, fill=GOLD, stroke=INK, sw=max(4, r * 0.12)),
            circle(cx, cy, r * 0.66, stroke=GOLD_DARK, sw=max(3, r * 0.1)),
            rect(cx - r * 0.12, cy - r * 0.38, r * 0.24, r * 0.76, r * 0.1, fill=GOLD_DARK),
            ellipse(cx - r * 0.42, cy - r * 0.42, r * 0.22, r * 0.12, fill=WHITE, opacity=0.8,
                    transform=f"rotate(-40 {n(cx - r * 0.42)} {n(cy - r * 0.42)})")]


def orb(cx, cy, r):
    return [circle(cx, cy, r, fill=ORB, stroke=INK, sw=max(4, r * 0.12)),
            path(f"M{n(cx - r * 0.8)} {n(cy + r * 0.2)} Q{n(cx)} {n(cy + r * 0.9)} {n(cx + r * 0.8)} "
                 f"{n(cy + r * 0.2)}", stroke=ORB_DARK, sw=max(3, r * 0.14)),
            circle(cx - r * 0.05, cy - r * 0.05, r * 0.38, fill=ORB_LIGHT, opacity=0.6),
            ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.24, r * 0.14, fill=WHITE,
                    transform=f"rotate(-40 {n(cx - r * 0.38)} {n(cy - r * 0.42)})")]


def _coin_pile(count):
    spots = {1: [(100, 104, 56)], 2: [(76, 120, 46), (124, 96, 50)],
             3: [(62, 132, 40), (138, 132, 40), (100, 84, 48)]}[count]
    out = []
    for x, y, r in spots:
        out += coin(x, y, r)
    if count == 3:
        out += coin(100, 150, 36)
    return out


def _orb_pile(count):
    spots = {1: [(100, 100, 58)], 2: [(76, 116, 46), (126, 94, 50)],
             3: [(60, 130, 40), (140, 130, 40), (100, 84, 48)]}[count]
    out = []
    for x, y, r in spots:
        out += orb(x, y, r)
    return out


def _no_ads():
    return [rect(30, 50, 140, 100, 20, fill=NAVY_LIGHT, stroke=INK), poly([(86, 78), (86, 122), (124, 100)],
                                                                            fill=WHITE, stroke=INK, sw=5),
            circle(100, 100, 84, stroke=INK, sw=22), circle(100, 100, 84, stroke=RED, sw=12),
            line(42, 158, 158, 42, stroke=INK, sw=22), line(42, 158, 158, 42, stroke=RED, sw=12)]


# --------------------------------------------------------------------------------------------
# Buttons and panels

def _button(colour, pressed, w=480, h=170, rx=56):
    top, dark = BUTTON_COLOURS[colour]
    drop = 6 if pressed else 18
    y = 12 if pressed else 0
    return [rect(4, 8 + 12, w - 8, h - 24, rx, fill=INK, opacity=0.25),
            rect(4, y + 4, w - 8, h - 12 - y, rx, fill=dark, stroke=INK),
            rect(4, y + 4, w - 8, h - 12 - y - drop, rx, fill=top, stroke=INK),
            rect(28, y + 18, w - 56, (h - 12 - y - drop) * 0.32, (h - 12 - y - drop) * 0.16, fill=WHITE,
                 opacity=0.3)]


def _panel(fill, header=False, w=600, h=600):
    parts = [rect(8, 14, w - 16, h - 20, 56, fill=INK, opacity=0.3),
             rect(8, 6, w - 16, h - 20, 56, fill=fill, stroke=INK),
             rect(28, 26, w - 56, h - 60, 40, stroke=WHITE, sw=4, opacity=0.35)]
    return parts


def _ribbon(w=900, h=180, colour=RED, dark=RED_DARK):
    return [poly([(0, 50), (110, 50), (110, 160), (0, 160), (40, 105)], fill=dark, stroke=INK, sw=7),
            poly([(w, 50), (w - 110, 50), (w - 110, 160), (w, 160), (w - 40, 105)], fill=dark, stroke=INK, sw=7),
            rect(70, 20, w - 140, 120, 24, fill=colour, stroke=INK),
            rect(90, 34, w - 180, 30, 14, fill=WHITE, opacity=0.3)]


# --------------------------------------------------------------------------------------------
# Icons (128 x 128)

def _speaker(on):
    p = [poly([(22, 50), (44, 50), (70, 26), (70, 102), (44, 78), (22, 78)], fill=WHITE, stroke=INK, sw=7)]
    if on:
        p += [path("M84 46 Q96 64 84 82", stroke=INK, sw=15), path("M84 46 Q96 64 84 82", stroke=WHITE, sw=7),
              path("M96 30 Q120 64 96 98", stroke=INK, sw=15), path("M96 30 Q120 64 96 98", stroke=WHITE, sw=7)]
    else:
        p += _cross(100, 64, 14)
    return p


def _cross(cx, cy, r, colour=RED):
    return [line(cx - r, cy - r, cx + r, cy + r, stroke=INK, sw=17), line(cx + r, cy - r, cx - r, cy + r, stroke=INK, sw=17),
            line(cx - r, cy - r, cx + r, cy + r, stroke=colour, sw=8), line(cx + r, cy - r, cx - r, cy + r, stroke=colour, sw=8)]


def _note(on):
    p = [path("M46 92 L46 30 L100 20 L100 80", stroke=INK, sw=16), path("M46 92 L46 30 L100 20 L100 80", stroke=WHITE, sw=8),
         ellipse(36, 94, 18, 14, fill=WHITE, stroke=INK, sw=7), ellipse(90, 82, 18, 14, fill=WHITE, stroke=INK, sw=7)]
    if not on:
        p += [line(18, 18, 110, 110, stroke=INK, sw=17), line(18, 18, 110, 110, stroke=RED, sw=8)]
    return p


def _gear():
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 56 if i % 2 == 0 else 44
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    return [poly(pts, fill=STEEL_LIGHT, stroke=INK, sw=7), circle(64, 64, 18, fill=NAVY, stroke=INK, sw=6)]


def _lock():
    return [path("M40 58 L40 40 Q40 16 64 16 Q88 16 88 40 L88 58", stroke=INK, sw=20),
            path("M40 58 L40 40 Q40 16 64 16 Q88 16 88 40 L88 58", stroke=STEEL_LIGHT, sw=10)] + \
        rounded_lip(24, 54, 80, 62, 14, GOLD, GOLD_DARK, sw=7) + \
        [circle(64, 80, 8, fill=INK), rect(60, 82, 8, 18, 3, fill=INK)]


def _star(filled=True):
    pts = star_points(64, 68, 56, 26)
    if filled:
        return [poly(pts, fill=GOLD, stroke=INK, sw=7),
                poly(star_points(64, 68, 34, 16), fill=GOLD_LIGHT, opacity=0.6)]
    return [poly(pts, fill=NAVY_LIGHT, stroke=INK, sw=7)]


def _trophy():
    return [path("M36 22 L92 22 L88 62 Q64 86 40 62Z", fill=GOLD, stroke=INK, sw=7),
            path("M36 30 Q12 30 18 50 Q24 64 40 62", stroke=INK, sw=7),
            path("M92 30 Q116 30 110 50 Q104 64 88 62", stroke=INK, sw=7),
            rect(56, 72, 16, 20, 4, fill=GOLD_DARK, stroke=INK, sw=6),
            rect(36, 90, 56, 18, 6, fill=WOOD, stroke=INK, sw=6), ellipse(52, 38, 6, 12, fill=WHITE, opacity=0.6)]


def _heart():
    return [path("M64 108 Q14 74 18 44 Q22 18 46 20 Q60 22 64 38 Q68 22 82 20 Q106 18 110 44 Q114 74 64 108Z",
                 fill=RED, stroke=INK, sw=7), ellipse(40, 44, 10, 7, fill=WHITE, opacity=0.7)]


def _castle():
    return [path("M18 110 L18 40 L34 40 L34 54 L50 54 L50 40 L78 40 L78 54 L94 54 L94 40 L110 40 L110 110Z",
                 fill=BRICK, stroke=INK, sw=7), path("M52 110 L52 84 Q64 70 76 84 L76 110Z", fill=NAVY, stroke=INK, sw=6),
            line(18, 74, 110, 74, stroke=BRICK_DARK, sw=4)]


def _bullets():
    out = []
    for i, x in enumerate((34, 64, 94)):
        out += [path(f"M{x - 12} 104 L{x - 12} 54 Q{x} 20 {x + 12} 54 L{x + 12} 104Z", fill=GOLD, stroke=INK, sw=6),
                rect(x - 12, 92, 24, 12, 3, fill=GOLD_DARK, stroke=INK, sw=5)]
    return out


def _tv_play():
    return [rect(14, 26, 100, 76, 16, fill=NAVY_LIGHT, stroke=INK), poly([(54, 46), (54, 82), (84, 64)], fill=WHITE,
                                                                        stroke=INK, sw=5),
            line(46, 108, 82, 108, stroke=INK, sw=8)]


def _fast_forward():
    return [poly([(18, 28), (64, 64), (18, 100)], fill=WHITE, stroke=INK, sw=7),
            poly([(62, 28), (108, 64), (62, 100)], fill=WHITE, stroke=INK, sw=7)]


def _wheel_icon():
    p = [circle(64, 64, 52, fill=WHITE, stroke=INK)]
    cols = [RED, GOLD, GREEN, BLUE, PURPLE, ORANGE]
    for i, c in enumerate(cols):
        a0, a1 = math.radians(i * 60 - 90), math.radians(i * 60 - 30)
        p.append(path(f"M64 64 L{n(64 + 46 * math.cos(a0))} {n(64 + 46 * math.sin(a0))} A46 46 0 0 1 "
                      f"{n(64 + 46 * math.cos(a1))} {n(64 + 46 * math.sin(a1))}Z", fill=c, stroke=INK, sw=3))
    p += [circle(64, 64, 12, fill=WHITE, stroke=INK, sw=5), poly([(52, 4), (76, 4), (64, 24)], fill=RED, stroke=INK, sw=5)]
    return p


def _cart():
    return [path("M10 24 L28 24 L40 84 L100 84 L112 40 L32 40", fill=WHITE, stroke=INK, sw=7),
            circle(46, 102, 10, fill=NAVY, stroke=INK, sw=5), circle(94, 102, 10, fill=NAVY, stroke=INK, sw=5)]


def _gift():
    return rounded_lip(18, 56, 92, 58, 10, RED, RED_DARK, sw=7) + \
        [rect(12, 40, 104, 22, 8, fill=RED, stroke=INK, sw=7), rect(56, 40, 16, 74, 0, fill=GOLD, stroke=INK, sw=5),
         path("M64 40 Q40 10 34 30 Q32 40 64 40 Q96 40 94 30 Q88 10 64 40Z", fill=GOLD, stroke=INK, sw=5)]


def _home():
    return [poly([(64, 14), (116, 60), (100, 60), (100, 110), (28, 110), (28, 60), (12, 60)], fill=WHITE, stroke=INK, sw=7),
            rect(54, 76, 20, 34, 4, fill=NAVY, stroke=INK, sw=5)]


def _retry():
    return [path("M98 46 A38 38 0 1 0 100 76", stroke=INK, sw=22), path("M98 46 A38 38 0 1 0 100 76", stroke=WHITE, sw=12),
            poly([(80, 46), (112, 18), (114, 56)], fill=WHITE, stroke=INK, sw=6)]


def _pause():
    return rounded_lip(28, 20, 26, 88, 8, WHITE, PALE, sw=7) + rounded_lip(74, 20, 26, 88, 8, WHITE, PALE, sw=7)


def _play():
    return [path("M38 18 L106 64 L38 110Z", fill=WHITE, stroke=INK, sw=8, join="round")]


def _close():
    return _cross(64, 64, 32, WHITE)


def _check():
    return [polyline([(22, 66), (52, 96), (106, 32)], stroke=INK, sw=26), polyline([(22, 66), (52, 96), (106, 32)],
                                                                                 stroke=GREEN, sw=14)]


def _arrow(left):
    pts = [(86, 14), (34, 64), (86, 114)] if left else [(42, 14), (94, 64), (42, 114)]
    return [polyline(pts, stroke=INK, sw=30), polyline(pts, stroke=WHITE, sw=16)]


def _recall():
    return [circle(44, 40, 14, fill=GOLD, stroke=INK, sw=5), circle(84, 30, 12, fill=GOLD, stroke=INK, sw=5),
            path("M64 60 L64 104", stroke=INK, sw=20), path("M64 60 L64 104", stroke=WHITE, sw=10),
            poly([(40, 88), (88, 88), (64, 118)], fill=WHITE, stroke=INK, sw=6)]


def _skull():
    return [path("M64 14 Q112 14 112 58 Q112 80 94 86 L94 108 L34 108 L34 86 Q16 80 16 58 Q16 14 64 14Z",
                 fill=WHITE, stroke=INK, sw=7), circle(44, 60, 13, fill=INK), circle(84, 60, 13, fill=INK),
            poly([(64, 72), (56, 88), (72, 88)], fill=INK), line(54, 96, 54, 108, stroke=INK, sw=5),
            line(74, 96, 74, 108, stroke=INK, sw=5)]


def _target_icon():
    return [circle(64, 64, 52, fill=RED, stroke=INK), circle(64, 64, 36, fill=WHITE), circle(64, 64, 20, fill=RED),
            circle(64, 64, 52, stroke=INK, sw=7)]


def _infinity():
    d = "M64 64 C44 30 12 36 12 64 C12 92 44 98 64 64 C84 30 116 36 116 64 C116 92 84 98 64 64Z"
    return [path(d, stroke=INK, sw=26), path(d, stroke=CYAN, sw=13)]


def _siren():
    return [path("M30 96 L30 64 Q30 28 64 28 Q98 28 98 64 L98 96Z", fill=RED, stroke=INK, sw=7),
            rect(18, 94, 92, 18, 6, fill=STEEL, stroke=INK, sw=6), ellipse(50, 54, 8, 14, fill=WHITE, opacity=0.7),
            line(64, 6, 64, 16, stroke=INK, sw=7), line(18, 24, 26, 32, stroke=INK, sw=7), line(110, 24, 102, 32, stroke=INK, sw=7)]


def _up_arrow(colour=GREEN):
    pts = [(64, 12), (112, 62), (84, 62), (84, 114), (44, 114), (44, 62), (16, 62)]
    return [poly(pts, fill=colour, stroke=INK, sw=7), poly([(64, 26), (92, 54), (36, 54)], fill=WHITE, opacity=0.35)]


def _info():
    return [circle(64, 64, 52, fill=BLUE, stroke=INK), circle(64, 36, 9, fill=WHITE), rect(56, 54, 16, 44, 6, fill=WHITE)]


def _shield_icon():
    return [path("M64 12 L108 28 Q108 88 64 116 Q20 88 20 28Z", fill=BLUE, stroke=INK, sw=7),
            path("M64 28 L92 38 Q92 80 64 98Z", fill=WHITE, opacity=0.4)]


def _fist():  # attack power
    return [poly([(70, 8), (26, 72), (58, 72), (46, 120), (102, 50), (70, 50), (86, 8)], fill=GOLD, stroke=INK, sw=7)]


# --------------------------------------------------------------------------------------------
# Wheel, boosters, daily rewards

def _wheel_wedge():
    # White disc: the wheel's wedge images fill it radially and tint it from the palette.
    return [circle(360, 360, 352, fill=WHITE), circle(360, 360, 300, stroke=SHADE, sw=6),
            circle(360, 360, 352, stroke=INK, sw=6)]


def _wheel_rim():
    p = [circle(400, 400, 380, stroke=INK, sw=58), circle(400, 400, 380, stroke=RED, sw=40),
         circle(400, 400, 400, stroke=INK, sw=6), circle(400, 400, 360, stroke=INK, sw=6)]
    for i in range(16):
        a = math.radians(i * 22.5)
        p.append(circle(400 + 380 * math.cos(a), 400 + 380 * math.sin(a), 11, fill=GOLD_LIGHT if i % 2 else WHITE,
                        stroke=INK, sw=4))
    return p


def _wheel_hub():
    return [circle(80, 80, 72, fill=GOLD, stroke=INK), circle(80, 80, 44, fill=GOLD_LIGHT, stroke=INK, sw=6),
            ellipse(56, 54, 16, 9, fill=WHITE, opacity=0.7)]


def _wheel_pointer():
    return [path("M60 160 L14 50 Q10 8 60 8 Q110 8 106 50Z", fill=RED, stroke=INK),
            circle(60, 50, 18, fill=WHITE, stroke=INK, sw=6)]


def _booster(kind):
    colours = {"gold": GOLD, "power": RED, "shots": ORANGE, "sight": CYAN, "orbs": ORB, "orbs_big": PURPLE}
    base = [circle(90, 90, 82, fill=colours[kind], stroke=INK), circle(90, 90, 66, fill=WHITE, opacity=0.25)]
    inner = {"gold": coin(90, 90, 40),
             "power": [g(_fist(), transform="translate(90 90) scale(0.85) translate(-64 -64)")],
             "shots": [g(_bullets(), transform="translate(90 90) scale(0.85) translate(-64 -64)")],
             "sight": [circle(90, 90, 40, fill=WHITE, stroke=INK, sw=7), circle(90, 90, 14, fill=RED, stroke=INK, sw=5),
                       line(90, 36, 90, 62, stroke=INK, sw=8), line(90, 118, 90, 144, stroke=INK, sw=8),
                       line(36, 90, 62, 90, stroke=INK, sw=8), line(118, 90, 144, 90, stroke=INK, sw=8)],
             "orbs": orb(90, 90, 40),
             # a pile: two behind, a big one in front, a glint of gold
             "orbs_big": orb(60, 74, 28) + orb(120, 74, 28) + orb(90, 106, 38) +
                         [poly(star_points(138, 124, 18, 8, 5), fill=GOLD_LIGHT, stroke=INK, sw=4)]}[kind]
    return base + inner + [path("M36 48 Q56 22 90 20", stroke=WHITE, sw=8, opacity=0.6)]


def _chest(open_):
    p = []
    if open_:
        p += [path("M40 100 L40 40 Q130 0 220 40 L220 100Z", fill=WOOD_DARK, stroke=INK),
              poly(star_points(130, 70, 60, 26, 8), fill=GOLD_LIGHT, opacity=0.8)]
        p += coin(100, 100, 26) + coin(160, 96, 24) + orb(130, 80, 24)
    else:
        p += [path("M30 120 L30 84 Q130 40 230 84 L230 120Z", fill=WOOD, stroke=INK),
              path("M52 110 L52 84 Q130 52 208 84 L208 110", stroke=WOOD_DARK, sw=6)]
    p += rounded_lip(30, 114, 200, 110, 18, WOOD, WOOD_DARK)
    p += [rect(30, 114, 200, 22, 0, fill=GOLD_DARK), rect(30, 114, 200, 110, 18, stroke=INK),
          rect(112, 104, 36, 46, 8, fill=GOLD, stroke=INK, sw=6), circle(130, 124, 6, fill=INK)]
    return p


def _day_tile(state):
    fill = {"locked": NAVY_LIGHT, "today": GOLD, "claimed": GREEN}[state]
    p = [rect(8, 14, 204, 240, 36, fill=INK, opacity=0.3)] + rounded_lip(8, 6, 204, 240, 36, fill,
                                                                       {"locked": NAVY, "today": GOLD_DARK,
                                                                        "claimed": GREEN_DARK}[state])
    p += [rect(26, 22, 168, 56, 20, fill=WHITE, opacity=0.25)]  # room for the "Day N" text
    p += coin(110, 150, 44)
    if state == "claimed":
        p += [g(_check(), transform="translate(150 190) scale(0.6) translate(-64 -64)")]
    return p


# --------------------------------------------------------------------------------------------
# Powerup buttons

def _powerup_icon(kind):
    base = [circle(80, 80, 72, fill={"rockets": RED, "bomber": STEEL, "freeze": CYAN, "mines": GREY_DARK,
                                     "lasers": PURPLE, "blob": GREEN}[kind], stroke=INK),
            circle(80, 80, 58, fill=WHITE, opacity=0.2)]
    inner = {
        "rockets": [path("M80 22 Q104 44 100 96 L60 96 Q56 44 80 22Z", fill=WHITE, stroke=INK, sw=6),
                    circle(80, 62, 10, fill=CYAN, stroke=INK, sw=4),
                    path("M60 78 L46 112 L62 100Z M100 78 L114 112 L98 100Z", fill=RED_DARK, stroke=INK, sw=5),
                    path("M68 100 Q80 134 92 100Z", fill=GOLD, stroke=INK, sw=4)],
        "bomber": [path("M20 80 Q80 56 140 80 L140 92 Q80 78 20 92Z", fill=STEEL_LIGHT, stroke=INK, sw=6),
                   ellipse(80, 82, 18, 50, fill=WHITE, stroke=INK, sw=6), ellipse(80, 58, 8, 12, fill=CYAN)],
        "freeze": [poly(star_points(80, 80, 50, 16, 6), fill=WHITE, stroke=INK, sw=6), circle(80, 80, 10, fill=CYAN)],
        "mines": [g([c for c in __import__("effects")._mine(True)], transform="translate(30 30)")],
        "lasers": [rect(46, 30, 68, 40, 16, fill=STEEL_LIGHT, stroke=INK, sw=6), circle(66, 50, 6, fill=RED),
                   circle(94, 50, 6, fill=RED), rect(68, 70, 24, 66, 0, fill=RED, opacity=0.85),
                   rect(74, 70, 12, 66, 0, fill=WHITE)],
        "blob": [circle(80, 84, 40, fill=LIME, stroke=INK, sw=6), circle(66, 70, 10, fill=WHITE, opacity=0.8),
                 path("M58 96 Q80 110 102 96", stroke=GREEN_DARK, sw=5)],
    }[kind]
    return base + inner


# --------------------------------------------------------------------------------------------

def build(cat):
    cat.add("ui", "icon_coin", 128, 128, coin(64, 60, 52), "Coin, the soft currency")
    cat.add("ui", "icon_orb", 128, 128, orb(64, 64, 54), "Orb, the hard currency")
    for i, size in enumerate(("small", "medium", "large")):
        cat.add("ui", f"icon_coins_{size}", 200, 200, _coin_pile(i + 1), f"Store pack: {size} pile of coins")
        cat.add("ui", f"icon_orbs_{size}", 200, 200, _orb_pile(i + 1), f"Store pack: {size} pile of orbs")
    cat.add("ui", "icon_no_ads", 200, 200, _no_ads(), "Store product: no more adverts")
    for colour in BUTTON_COLOURS:
        for pressed in (False, True):
            cat.add("ui", f"button_{colour}" + ("_pressed" if pressed else ""), 480, 170,
                    _button(colour, pressed), f"{colour.capitalize()} button" + (", pressed" if pressed else ""),
                    "nine-slice: 60 px corners; label centred on the top face (y 72 normal, 80 pressed)")
        cat.add("ui", f"button_round_{colour}", 170, 170, _button(colour, False, 170, 170, 70),
                f"Round {colour} button for icons", "icon centred at (85, 72)")
        cat.add("ui", f"button_round_{colour}_pressed", 170, 170, _button(colour, True, 170, 170, 70),
                f"Round {colour} button, pressed", "icon centred at (85, 80)")
    cat.add("ui", "panel", 600, 600, _panel(PALE), "Light panel for popups and cards", "nine-slice: 80 px corners")
    cat.add("ui", "panel_dark", 600, 600, _panel(NAVY_LIGHT), "Dark panel (HUD boxes, lists)",
            "nine-slice: 80 px corners")
    cat.add("ui", "panel_header", 900, 180, _ribbon(), "Ribbon header for titles of panels and screens",
            "title text centred at (450, 80); stretch the middle only")
    cat.add("ui", "panel_header_gold", 900, 180, _ribbon(colour=GOLD, dark=GOLD_DARK), "Gold ribbon (victory)")
    cat.add("ui", "panel_header_grey", 900, 180, _ribbon(colour=GREY, dark=GREY_DARK), "Grey ribbon (failure)")
    cat.add("ui", "hud_message_bubble", 900, 240,
            [path("M40 20 L860 20 Q884 20 884 44 L884 176 Q884 200 860 200 L150 200 L90 236 L100 200 L40 200 "
                  "Q16 200 16 176 L16 44 Q16 20 40 20Z", fill=WHITE, stroke=INK)],
            "In-match message bubble beside a character portrait", "text box (60, 40)-(860, 180)")
    cat.add("ui", "hud_top_bar", 1440, 220, [rect(0, 0, 1440, 200, fill=NAVY, opacity=0.85),
                                             rect(0, 196, 1440, 12, fill=INK), rect(0, 200, 1440, 6, fill=NAVY_LIGHT)],
            "Strip behind the match HUD's top row")
    icons = {"icon_pause": _pause(), "icon_play": _play(), "icon_home": _home(), "icon_retry": _retry(),
             "icon_sound_on": _speaker(True), "icon_sound_off": _speaker(False), "icon_music_on": _note(True),
             "icon_music_off": _note(False), "icon_settings": _gear(), "icon_close": _close(), "icon_lock": _lock(),
             "icon_star": _star(True), "icon_star_empty": _star(False), "icon_check": _check(),
             "icon_arrow_left": _arrow(True), "icon_arrow_right": _arrow(False), "icon_leaderboard": _trophy(),
             "icon_revive": _heart(), "icon_wall": _castle(), "icon_shots": _bullets(), "icon_advert": _tv_play(),
             "icon_speedup": _fast_forward(), "icon_wheel": _wheel_icon(), "icon_store": _cart(),
             "icon_gift": _gift(), "icon_recall": _recall(), "icon_boss": _skull(),
             "icon_mode_challenge": _target_icon(), "icon_mode_endless": _infinity(),
             "icon_mode_emergency": _siren(), "icon_upgrade": _up_arrow(), "icon_info": _info(),
             "icon_privacy": _shield_icon(), "icon_power": _fist()}
    for name, body in icons.items():
        cat.add("ui", name, 128, 128, body, name[5:].replace("_", " ").capitalize() + " icon")
    cat.add("ui", "badge_level", 120, 120, [poly(star_points(60, 62, 56, 44, 12), fill=BLUE, stroke=INK, sw=6),
                                            circle(60, 62, 36, fill=BLUE_DARK, stroke=INK, sw=5)],
            "Weapon level badge", "level number centred at (60, 62)")
    cat.add("ui", "badge_new", 140, 140, [poly(star_points(70, 70, 66, 48, 14), fill=RED, stroke=INK, sw=6),
                                          circle(70, 70, 40, fill=RED_DARK, opacity=0.5)],
            "Burst behind a \"new\" label", "wobble it for a new weapon")
    cat.add("ui", "upgrade_indicator", 80, 80, [circle(40, 40, 34, fill=GREEN, stroke=INK, sw=6),
                                                g(_up_arrow(WHITE), transform="translate(40 40) scale(0.42) translate(-64 -64)")],
            "Marker on an affordable upgrade")
    cat.add("ui", "progress_bar_back", 600, 56, [rect(4, 4, 592, 48, 24, fill=NAVY, stroke=INK, sw=6)],
            "Progress bar trough", "nine-slice: 28 px ends")
    cat.add("ui", "progress_bar_fill", 600, 56, [rect(10, 10, 580, 36, 18, fill=WHITE),
                                                 rect(20, 14, 560, 10, 5, fill=WHITE, opacity=0.5)],
            "Progress bar fill (white: tint it)", "nine-slice: 22 px ends; crop or scale horizontally")
    cat.add("ui", "wave_pip", 48, 48, rounded_lip(4, 4, 40, 40, 14, WHITE, SHADE, sw=5),
            "One wave of the wave progress bar (white: tinted per state)")
    cat.add("ui", "wave_pip_boss", 48, 48, rounded_lip(4, 4, 40, 40, 14, WHITE, SHADE, sw=5) +
            [g(_skull(), transform="translate(24 24) scale(0.24) translate(-64 -64)")], "Wave pip of a boss wave")
    cat.add("ui", "wheel_wedge", 720, 720, _wheel_wedge(), "Wheel wedge image: a white disc filled radially",
            "tinted from the palette; pivot centre; prize icon about 150 px from the centre")
    cat.add("ui", "wheel_rim", 800, 800, _wheel_rim(), "Spin wheel rim with bulbs", "pivot centre, over the wedges")
    cat.add("ui", "wheel_hub", 160, 160, _wheel_hub(), "Spin wheel hub")
    cat.add("ui", "wheel_pointer", 120, 170, _wheel_pointer(), "Spin wheel pointer (points down)",
            "tip at (60, 160)")
    for kind in ("gold", "power", "shots", "sight", "orbs", "orbs_big"):
        cat.add("ui", f"icon_booster_{kind}", 180, 180, _booster(kind), f"Booster icon: {kind}")
    cat.add("ui", "daily_chest_closed", 260, 240, _chest(False), "Daily reward chest, closed")
    cat.add("ui", "daily_chest_open", 260, 240, _chest(True), "Daily reward chest, open")
    for state in ("locked", "today", "claimed"):
        cat.add("ui", f"daily_day_{state}", 220, 260, _day_tile(state), f"Daily reward day tile, {state}",
                "day text in the band at (110, 50); amount under the coin")
    for kind in ("rockets", "bomber", "freeze", "mines", "lasers", "blob"):
        cat.add("ui", f"icon_powerup_{kind}", 160, 160, _powerup_icon(kind), f"Powerup button icon: {kind}",
                "shown in the backup buttons")
    cat.add("ui", "toggle_on", 360, 140, _button("blue", True, 360, 140, 50), "Mode toggle, selected")
    cat.add("ui", "toggle_off", 360, 140, _button("grey", False, 360, 140, 50), "Mode toggle, not selected")
    for i, (name, col, dark) in enumerate((("gold", GOLD, GOLD_DARK), ("silver", STEEL_LIGHT, STEEL),
                                            ("bronze", WOOD, WOOD_DARK))):
        cat.add("ui", f"icon_medal_{name}", 128, 128,
                [poly([(34, 4), (54, 4), (70, 50), (50, 50)], fill=BLUE, stroke=INK, sw=5),
                 poly([(94, 4), (74, 4), (58, 50), (78, 50)], fill=RED, stroke=INK, sw=5),
                 circle(64, 80, 40, fill=col, stroke=INK, sw=7), circle(64, 80, 26, stroke=dark, sw=5)],
                f"Leaderboard medal, {name}")
    cat.add("ui", "leaderboard_row", 1200, 140, _panel(PALE, w=1200, h=140)[:2] +
            [rect(8, 6, 1184, 120, 56, fill=PALE, stroke=INK)], "Leaderboard row", "nine-slice: 60 px")
    cat.add("ui", "leaderboard_row_me", 1200, 140, [rect(8, 14, 1184, 120, 56, fill=INK, opacity=0.3),
                                                   rect(8, 6, 1184, 120, 56, fill=GOLD_LIGHT, stroke=INK)],
            "Leaderboard row of the player", "nine-slice: 60 px")
    cat.add("ui", "advert_frame", 1200, 700, [rect(10, 10, 1180, 680, 50, fill=NAVY, stroke=INK),
                                              rect(40, 40, 1120, 560, 30, fill=NAVY_LIGHT),
                                              poly([(540, 230), (540, 410), (690, 320)], fill=WHITE, stroke=INK, sw=8)],
            "Frame of the house advert", "content box (40, 40)-(1160, 600); countdown text at (600, 645)")
    cat.compose("wheel_assembled", 800, 800, ["wheel_wedge#5bc0eb*1.0", "wheel_rim", "wheel_hub",
                                              "wheel_pointer@0,-380", "icon_booster_gold@0,-170*0.8"])
