"""board.py -- the playfield: background, side walls, ceiling, the player's wall and floor.

Board layout at the reference resolution: 6 columns of 220 px between two 60 px side walls
(60 + 6 x 220 + 60 = 1440); 9 rows of 220 px under a 60 px ceiling.
"""

from svg import *

THEMES = {  # per character background: (top, bottom, accent)
    "dash": ("#2e3a6b", "#1d2343", "#4058a0"),
    "kripp": ("#254a4a", "#172a2e", "#36706a"),
    "trix": ("#45306b", "#221a3e", "#6a4a9c"),
}


def _background(theme, menu=False):
    top, bottom, accent = THEMES[theme]
    W, H = 1440, 2960
    defs = [linear(f"bg_{theme}", 0, 0, 0, H, [(0, top, 1), (100, bottom, 1)])]
    parts = [rect(0, 0, W, H, fill=f"url(#bg_{theme})")]
    # soft cell dots so the grid reads without hard lines
    if not menu:
        for row in range(10):
            for col in range(7):
                parts.append(circle(60 + col * 220, 240 + row * 220, 6, fill=accent, opacity=0.6))
    # big soft shapes for depth
    for i, (x, y, r) in enumerate([(200, 500, 260), (1250, 1100, 320), (300, 1900, 280),
                                   (1200, 2500, 240)]):
        parts.append(circle(x, y, r, fill=accent, opacity=0.18 if menu else 0.12))
    if menu:
        for x, y in [(240, 400), (1150, 700), (400, 2300), (1000, 2600), (720, 1500)]:
            parts.append(poly(star_points(x, y, 30, 12), fill=WHITE, opacity=0.18))
    return parts, defs


def _side_wall():
    parts = [rect(0, 0, 60, 440, fill=NAVY_LIGHT), rect(44, 0, 16, 440, fill=NAVY)]
    for y in (0, 220):
        parts += [rect(6, y + 8, 34, 100, 10, fill="#4d5a92", stroke=INK, sw=4),
                  rect(6, y + 116, 34, 96, 10, fill="#4d5a92", stroke=INK, sw=4)]
    parts.append(line(58, 0, 58, 440, stroke=INK, sw=4))
    return parts


def _ceiling():
    parts = [rect(0, 0, 1440, 60, fill=NAVY_LIGHT), rect(0, 44, 1440, 16, fill=NAVY)]
    for x in range(0, 1440, 120):
        parts.append(rect(x + 6, 6, 108, 34, 10, fill="#4d5a92", stroke=INK, sw=4))
    parts.append(line(0, 58, 1440, 58, stroke=INK, sw=4))
    return parts


def _wall_section(state):
    """One of six sections of the player's wall; 220 wide."""
    parts = []
    # battlements
    for x in (8, 80, 152):
        parts += rounded_lip(x, 4, 60, 40, 10, BRICK, BRICK_DARK, sw=6)
    parts += rounded_lip(4, 36, 212, 90, 14, BRICK, BRICK_DARK, sw=6)
    for y, off in ((64, 0), (92, 50)):
        for x in range(20 + off % 100, 216, 100):
            parts.append(line(x, y - 22, x, y, stroke=BRICK_DARK, sw=5))
        parts.append(line(10, y, 210, y, stroke=BRICK_DARK, sw=4))
    if state != "intact":
        parts += [polyline([(60, 36), (84, 66), (70, 88), (100, 120)], stroke=INK, sw=6),
                  polyline([(160, 40), (146, 70), (170, 96)], stroke=INK, sw=5)]
    if state == "broken":
        parts = [p for p in parts]
        parts += [poly([(66, 36), (120, 36), (110, 74), (130, 126), (80, 126), (92, 80)], fill=NAVY,
                       stroke=INK, sw=6),
                  rect(150, 96, 30, 22, 5, fill=BRICK_DARK, stroke=INK, sw=4, transform="rotate(20 165 107)")]
    return parts


def _floor():
    return [rect(0, 0, 1440, 240, fill="#1a1f3a"), rect(0, 0, 1440, 14, fill="#39416c"),
            line(0, 14, 1440, 14, stroke=INK, sw=4)] + \
        [rect(x, 40, 120, 12, 6, fill="#262c4f") for x in range(40, 1440, 240)]


def _cell():
    return [rect(6, 6, 208, 208, 44, fill=WHITE, opacity=0.05), rect(6, 6, 208, 208, 44, stroke=WHITE,
                                                                    sw=3, opacity=0.12)]


def build(cat):
    for theme in THEMES:
        body, defs = _background(theme)
        cat.add("board", f"board_background_{theme}", 1440, 2960, body,
                f"Match background of {theme.capitalize()} (the character's gameBackground)",
                "full screen, behind the board", defs=defs)
        body, defs = _background(theme, menu=True)
        cat.add("board", f"menu_background_{theme}", 1440, 2960, body,
                f"Menu background of {theme.capitalize()} (menuBackground)", "full screen", defs=defs)
    cat.add("board", "board_side_wall", 60, 440, _side_wall(), "Left side wall, tiles vertically",
            "mirror horizontally for the right wall")
    cat.add("board", "board_ceiling", 1440, 60, _ceiling(), "Ceiling above row 0")
    cat.add("board", "board_cell", 220, 220, _cell(), "Faint cell slot of the grid (optional)")
    cat.add("board", "board_floor", 1440, 240, _floor(), "Floor strip under the wall where the shooter walks")
    for st in ("intact", "damaged", "broken"):
        cat.add("board", f"wall_section_{st}", 220, 130, _wall_section(st), f"Player's wall section, {st}",
                "six side by side over the bottom boundary; pivot top centre")
