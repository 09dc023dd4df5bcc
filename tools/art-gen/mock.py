"""mock.py -- composites that stack the sprites into whole screens, for reviewing the look.

Layout of the match screen at 1440 x 2960 (y down): HUD bar 0-220, ceiling 220-280, nine rows
of 220 from 280 to 2260, the player's wall 2260-2390, the floor and shooter below it, backup
buttons at the bottom. Offsets in composites are from the screen centre (720, 1480).
"""

import math

from svg import TINT_SAMPLES

CX, CY = 720, 1480


def _at(asset, x, y, tint=None, scale=None):
    s = asset
    if tint:
        s += "#" + tint
    s += f"@{round(x - CX)},{round(y - CY)}"
    if scale:
        s += f"*{scale}"
    return s


def cell(r, c):
    return 170 + 220 * c, 390 + 220 * r


def build(cat):
    L = [_at("board_background_dash", CX, CY)]
    for i in range(5):
        L.append(_at("board_side_wall", 30, 280 + 220 + i * 440))
        L.append(_at("board_side_wall", 1410, 280 + 220 + i * 440))
    L.append(_at("board_ceiling", CX, 250))
    pieces = [(0, 0, "normal_1", 0, "idle"), (0, 2, "tough_1", 3, "idle"), (0, 5, "normal_1", 1, "laugh"),
              (1, 1, "flying", 5, "idle"), (1, 4, "normal_1", 2, "hit"), (2, 0, "tough_1", 3, "hit"),
              (3, 5, "normal_1", 6, "idle"), (4, 1, "normal_1", 7, "idle")]
    extras = []
    for r, c, kind, t, mood in pieces:
        x, y = cell(r, c)
        if kind == "flying":
            L.append(_at("piece_flying_wings_up", x, y))
        L.append(_at(f"piece_{kind}", x, y, TINT_SAMPLES[t]))
        L.append(_at(f"piece_{kind}_face_{mood}", x, y))
        if (r, c) == (0, 5):
            extras.append(_at("enemy_shield", x, y + 96))
        if (r, c) == (1, 4):
            extras.append(_at("enemy_bomb", x + 70, y - 70))
        if (r, c) == (2, 0):
            extras.append(_at("status_frozen", x, y))
        if (r, c) == (3, 5):
            extras.append(_at("status_poisoned_0", x, y))
    bx, by = cell(2, 2)
    L += [_at("piece_boss_1", bx + 110, by, TINT_SAMPLES[5]), _at("piece_boss_1_face_idle", bx + 110, by)]
    tx, ty = cell(3, 3)
    L.append(_at("piece_target_2", tx, ty))
    kx, ky = cell(4, 4)
    L.append(_at("piece_backup_box", kx, ky))
    L += extras
    for c in range(6):
        L.append(_at("wall_section_damaged" if c == 2 else "wall_section_intact", 170 + 220 * c, 2325))
    L.append(_at("board_floor", CX, 2510))
    # aim line from the shooter, and a few bullets in flight
    sx, sy = 796, 2300
    a = math.radians(62)
    for i in range(1, 26):
        d = i * 60
        L.append(_at("aim_dots", sx + d * math.cos(a), sy - d * math.sin(a)))
    L.append(_at("aim_contact", sx + 26 * 60 * math.cos(a), sy - 26 * 60 * math.sin(a)))
    for x, y in ((430, 1700), (560, 1900), (300, 1500), (900, 1300)):
        L += [_at("bullet_standard_glow", x, y), _at("bullet_standard", x, y)]
    L.append(_at("fx_hit_spark_1", 300, 1420))
    L.append(_at("next_position_marker", 980, 2540))
    L += [_at("char_dash_shooting", 720, 2600 - 188), _at("gun_submachine_on", 720 + 76, 2600 - 188 - 22)]
    # HUD
    L += [_at("hud_top_bar", CX, 110), _at("icon_coin", 110, 100, scale=0.8), _at("icon_orb", 460, 100, scale=0.8),
          _at("button_round_blue", 1340, 104, scale=0.8), _at("icon_pause", 1340, 96, scale=0.6),
          _at("progress_bar_back", CX, 180, scale=0.8)]
    for i in range(6):
        L.append(_at("wave_pip", 560 + i * 64, 120, "85d139" if i < 2 else ("ffd93d" if i == 2 else "777389")))
    L += [_at("button_round_red", 150, 2820), _at("icon_powerup_rockets", 150, 2810, scale=0.8),
          _at("button_round_grey", 1290, 2820), _at("icon_powerup_bomber", 1290, 2810, scale=0.8),
          _at("icon_wall", 620, 2810, scale=0.8), _at("icon_power", 820, 2810, scale=0.8)]
    cat.compose("match_mock", 1440, 2960, L)
    cat.compose("title_mock", 1440, 2960, [_at("menu_background_trix", CX, CY), _at("logo_title", CX, 700),
                                           _at("char_trix_victory", CX, 1600, scale=1.6),
                                           _at("gun_poison", CX + 122, 1600 - 96, scale=1.44),
                                           _at("button_green", CX, 2400), _at("icon_play", CX, 2390, scale=0.7)])
