"""logo.py -- the title logo: "BOUNCE BASTION" as stroked letter paths (no font, no <text>).

Each letter is a centre-line path on a 100-unit-high cell, drawn three times: a thick ink
outline, the colour stroke, and a thin highlight, so the letters read as chunky rounded type.
"""

from svg import *

# centre lines on a cell 0..W wide, 0..100 high
GAP = 42  # letter spacing in glyph units

GLYPHS = {
    "B": (70, "M0 0 V100 M0 0 H36 Q66 0 66 25 Q66 50 36 50 H0 M36 50 H40 Q72 50 72 75 Q72 100 40 100 H0"),
    "O": (76, "M38 0 Q76 0 76 50 Q76 100 38 100 Q0 100 0 50 Q0 0 38 0Z"),
    "U": (70, "M0 0 V58 Q0 100 35 100 Q70 100 70 58 V0"),
    "N": (70, "M0 100 V0 L70 100 V0"),
    "C": (68, "M68 16 Q58 0 38 0 Q0 0 0 50 Q0 100 38 100 Q58 100 68 84"),
    "E": (60, "M60 0 H0 V100 H60 M0 50 H48"),
    "A": (76, "M0 100 L38 0 L76 100 M16 64 H60"),
    "S": (66, "M64 14 Q54 0 34 0 Q4 0 4 27 Q4 48 34 50 Q66 52 66 76 Q66 100 32 100 Q10 100 0 84"),
    "T": (70, "M0 0 H70 M35 0 V100"),
    "I": (30, "M15 0 V100 M0 0 H30 M0 100 H30"),
}


def _word(text, x0, y0, scale, colour, dark, tilt):
    parts = []
    x = x0
    for i, ch in enumerate(text):
        w, d = GLYPHS[ch]
        rot = tilt * (1 if i % 2 == 0 else -1)
        bob = -8 if i % 2 == 0 else 6
        t = f"translate({n(x)} {n(y0 + bob)}) rotate({rot} {n(w * scale / 2)} {n(50 * scale)}) scale({scale})"
        parts.append(g([path(d, stroke=INK, sw=46),
                        path(d, stroke=dark, sw=30),
                        g([path(d, stroke=colour, sw=26)], transform="translate(0 -4)"),
                        g([path(d, stroke=WHITE, sw=6, opacity=0.55)], transform="translate(-4 -10)")],
                       transform=t))
        x += (w + GAP) * scale
    return parts, x


def _width(text, scale):
    return sum((GLYPHS[c][0] + GAP) * scale for c in text) - GAP * scale


def build(cat):
    W, H = 1200, 560
    top_scale, bottom_scale = 1.55, 1.36
    parts = []
    # a battlement behind the second word and a ball bouncing off the first
    parts += [path("M110 520 L110 300 L180 300 L180 340 L250 340 L250 300 L950 300 L950 340 L1020 340 "
                   "L1020 300 L1090 300 L1090 520Z", fill=NAVY_LIGHT, stroke=INK),
              rect(150, 470, 900, 14, 7, fill=NAVY, opacity=0.8),
              path("M40 250 Q120 -10 240 40", stroke=WHITE, sw=8, opacity=0.5, cap="round"),
              path("M1180 250 Q1170 120 1150 64", stroke=WHITE, sw=8, opacity=0.5, cap="round"),
              circle(1150, 64, 30, fill=GOLD, stroke=INK), circle(1140, 54, 9, fill=WHITE, opacity=0.8)]
    tw = _width("BOUNCE", top_scale)
    word, _ = _word("BOUNCE", (W - tw) / 2, 60, top_scale, GOLD, GOLD_DARK, 4)
    parts += word
    bw = _width("BASTION", bottom_scale)
    word, _ = _word("BASTION", (W - bw) / 2, 320, bottom_scale, RED, RED_DARK, 3)
    parts += word
    cat.add("logo", "logo_title", W, H, parts, "Title logo \"Bounce Bastion\" (letters drawn as paths)",
            "splash and title screens; pivot centre")
