"""pieces.py -- enemies on the board: tintable bodies, faces, overlays and status looks.

A piece graphic is layered: the body is white and light grey so the game's colour cycle tints it
(multiplying), the face on top is never tinted. Faces come in the animator's states "Idle",
"Hit" and "Laugh". One board cell is 220 x 220 reference pixels; the HP number sits on the dark
plate in the lower half of the face (centre 0.5, 0.69 of the tile).
"""

from svg import *

TILE = 220
BODY = (14, 14, 192, 192)  # x, y, w, h of a 1x1 body inside its cell
RX = 46


def _ears(kind):
    """Silhouette parts behind the body, per graphic variant (tinted with it)."""
    if kind == 2:  # round ears
        return [circle(44, 34, 26, fill=SHADE, stroke=INK), circle(176, 34, 26, fill=SHADE, stroke=INK),
                circle(44, 34, 12, fill=WHITE)]
    if kind == 3:  # sprout with a bulb
        return [path("M110 40 Q104 20 116 8", stroke=INK, sw=14),
                path("M110 40 Q104 20 116 8", stroke=SHADE, sw=5),
                circle(118, 10, 11, fill=WHITE, stroke=INK, sw=6)]
    return []


def _body_1x1(variant, tough):
    x, y, w, h = BODY
    parts = _ears(variant)
    if tough:
        # Armour: a heavy frame with bolts, spikes or horns depending on the variant.
        if variant == 2:
            for sx in (42, 92, 142):
                parts.append(poly([(sx, 30), (sx + 18, 0), (sx + 36, 30)], fill=SHADE, stroke=INK))
        elif variant == 3:
            parts += [path("M40 50 Q8 30 18 2 Q40 24 66 28", fill=SHADE, stroke=INK),
                      path("M180 50 Q212 30 202 2 Q180 24 154 28", fill=SHADE, stroke=INK)]
        parts += rounded_lip(x, y, w, h, RX - 10, SHADE, SHADE2)
        parts += [rect(x + 16, y + 14, w - 32, h - 40, RX - 22, fill=WHITE),
                  rect(x + 16, y + 14, w - 32, h - 40, RX - 22, stroke=SHADE2, sw=4)]
        if variant == 1:
            for bx, by in ((32, 32), (188, 32), (32, 176), (188, 176)):
                parts += [circle(bx, by, 9, fill=PALE, stroke=INK, sw=4)]
        return parts
    parts += rounded_lip(x, y, w, h, RX, WHITE, SHADE)
    if variant == 3:
        parts.append(path("M44 180 Q60 192 76 180", stroke=SHADE2, sw=5))
    return parts


def _eyes(cx, cy, dx, r, mood, brow=False, scale=1.0, style="round"):
    out = []
    if style == "cyclops":  # one big eye in the middle
        if mood == "idle":
            return [ellipse(cx, cy, r * 1.5, r * 1.45, fill=WHITE, stroke=INK, sw=5 * scale),
                    circle(cx + 2 * scale, cy + 4 * scale, r * 0.7, fill=INK),
                    circle(cx - r * 0.3, cy - r * 0.3, r * 0.25, fill=WHITE)] + \
                ([line(cx - r * 1.6, cy - r * 1.9, cx + r * 1.6, cy - r * 1.9, stroke=INK, sw=8 * scale)]
                 if brow else [])
        if mood == "hit":
            w = r * 0.9
            return [line(cx - w, cy - w, cx + w, cy + w, stroke=INK, sw=7 * scale),
                    line(cx - w, cy + w, cx + w, cy - w, stroke=INK, sw=7 * scale)]
        return [path(f"M{n(cx - r * 1.4)} {n(cy + 6 * scale)} Q{n(cx)} {n(cy - r * 1.8)} "
                     f"{n(cx + r * 1.4)} {n(cy + 6 * scale)}", stroke=INK, sw=8 * scale)]
    for side in (-1, 1):
        ex = cx + side * dx
        if mood == "idle" and style == "visor":
            out += [rect(ex - r, cy - r * 0.55, 2 * r, r * 1.1, r * 0.4, fill=WHITE, stroke=INK, sw=5 * scale),
                    rect(ex - r * 0.2 + side * r * 0.2, cy - r * 0.4, r * 0.6, r * 0.8, r * 0.2, fill=INK)]
        elif mood == "idle" and style == "lidded":
            out += [ellipse(ex, cy, r * 0.9, r, fill=WHITE, stroke=INK, sw=5 * scale),
                    circle(ex + 2 * scale, cy + 4 * scale, r * 0.48, fill=INK),
                    path(f"M{n(ex - r * 0.95)} {n(cy - 1)} Q{n(ex)} {n(cy - r * 1.3)} {n(ex + r * 0.95)} {n(cy - 1)}Z",
                         fill=SHADE2, stroke=INK, sw=4 * scale)]
        elif mood == "idle":
            out += [ellipse(ex, cy, r * 0.9, r, fill=WHITE, stroke=INK, sw=5 * scale),
                    circle(ex + 2 * scale, cy + 3 * scale, r * 0.48, fill=INK),
                    circle(ex - r * 0.1, cy - r * 0.2, r * 0.17, fill=WHITE)]
        elif mood == "hit":  # squeezed shut: > <
            w = r * 0.9
            out.append(polyline([(ex - side * w, cy - r * 0.7), (ex + side * w * 0.6, cy),
                                 (ex - side * w, cy + r * 0.7)], stroke=INK, sw=7 * scale))
        else:  # laugh: happy arcs
            out.append(path(f"M{n(ex - r)} {n(cy + 4 * scale)} Q{n(ex)} {n(cy - r * 1.3)} "
                            f"{n(ex + r)} {n(cy + 4 * scale)}", stroke=INK, sw=7 * scale))
        if brow:
            by = cy - r * 1.25
            out.append(line(ex - side * r * 1.1, by - r * 0.35, ex + side * r * 0.7, by + r * 0.1,
                            stroke=INK, sw=8 * scale))
    return out


def _mouth(cx, cy, mood, kind, scale=1.0):
    s = scale
    if mood == "idle":
        if kind == "tough":
            return [rect(cx - 18 * s, cy - 6 * s, 36 * s, 13 * s, 5 * s, fill=WHITE, stroke=INK, sw=4 * s),
                    line(cx, cy - 6 * s, cx, cy + 7 * s, stroke=INK, sw=3 * s)]
        if kind == "boss":
            return [path(f"M{n(cx - 34 * s)} {n(cy - 4 * s)} Q{n(cx)} {n(cy + 18 * s)} "
                         f"{n(cx + 34 * s)} {n(cy - 4 * s)}", stroke=INK, sw=6 * s),
                    poly([(cx - 22 * s, cy + 1 * s), (cx - 15 * s, cy + 14 * s), (cx - 9 * s, cy + 4 * s)],
                         fill=WHITE, stroke=INK, sw=3 * s),
                    poly([(cx + 22 * s, cy + 1 * s), (cx + 15 * s, cy + 14 * s), (cx + 9 * s, cy + 4 * s)],
                         fill=WHITE, stroke=INK, sw=3 * s)]
        return [path(f"M{n(cx - 13 * s)} {n(cy - 3 * s)} Q{n(cx)} {n(cy + 8 * s)} {n(cx + 13 * s)} "
                     f"{n(cy - 3 * s)}", stroke=INK, sw=5 * s)]
    if mood == "hit":
        return [ellipse(cx, cy + 2 * s, 9 * s, 11 * s, fill=INK),
                ellipse(cx, cy + 6 * s, 5 * s, 4 * s, fill=RED)]
    # laugh: open grin with tongue
    w = 24 * s if kind != "boss" else 40 * s
    return [path(f"M{n(cx - w)} {n(cy - 6 * s)} Q{n(cx)} {n(cy - 2 * s)} {n(cx + w)} {n(cy - 6 * s)} "
                 f"Q{n(cx + w * 0.8)} {n(cy + 22 * s)} {n(cx)} {n(cy + 22 * s)} "
                 f"Q{n(cx - w * 0.8)} {n(cy + 22 * s)} {n(cx - w)} {n(cy - 6 * s)}Z",
                 fill=INK, stroke=INK, sw=4 * s),
            ellipse(cx, cy + 14 * s, w * 0.45, 6 * s, fill=RED)]


EYE_STYLES = {"normal": ["round", "lidded", "cyclops"], "tough": ["round", "visor", "cyclops"],
              "boss": ["round", "lidded", "cyclops"], "flying": ["round", "lidded", "cyclops"]}


def _face(kind, mood, variant, width=TILE):
    """Untinted face layer: shine, eyes, mouth and the number plate."""
    cx = width / 2
    style = EYE_STYLES[kind][variant - 1]
    if kind == "boss":
        parts = [ellipse(70, 58, 26, 12, fill=WHITE, opacity=0.55, transform="rotate(-25 70 58)"),
                 rect(cx - 110, 116, 220, 84, 30, fill=INK, opacity=0.22)]
        parts += _eyes(cx, 72, 62, 26, mood, brow=True, scale=1.3, style=style)
        parts += _mouth(cx, 104, mood, "boss")
        return parts
    if kind == "flying":  # the normal face, smaller, on the narrower body
        return [g(_face("normal", mood, variant), transform="translate(110 118) scale(0.8) translate(-110 -110)")]
    parts = [ellipse(50, 44, 18, 9, fill=WHITE, opacity=0.55, transform="rotate(-30 50 44)"),
             rect(36, 116, 148, 76, 26, fill=INK, opacity=0.22)]
    parts += _eyes(cx, 66, 30, 17 if kind != "tough" else 15, mood, brow=(kind == "tough"), style=style)
    parts += _mouth(cx, 96, mood, kind)
    return parts


def _boss_body(variant):
    W, H = 2 * TILE, TILE
    parts = []
    if variant == 1:  # crown
        parts += [poly([(150, 44), (160, 4), (190, 30), (220, 0), (250, 30), (280, 4), (290, 44)],
                       fill=SHADE, stroke=INK),
                  circle(220, 8, 8, fill=WHITE, stroke=INK, sw=4)]
    elif variant == 2:  # big horns
        parts += [path("M70 60 Q10 40 26 0 Q50 34 110 34", fill=SHADE, stroke=INK),
                  path("M370 60 Q430 40 414 0 Q390 34 330 34", fill=SHADE, stroke=INK)]
    else:  # row of back spikes
        for sx in range(90, 340, 50):
            parts.append(poly([(sx, 40), (sx + 25, 2), (sx + 50, 40)], fill=SHADE, stroke=INK))
    parts += rounded_lip(14, 24, W - 28, H - 34, 58, WHITE, SHADE)
    parts += [path("M40 150 Q30 180 56 190", stroke=SHADE2, sw=6),
              path("M400 150 Q410 180 384 190", stroke=SHADE2, sw=6)]
    return parts


def _target(hits):
    """Challenge target; the look shows the hits left (3 rings, then cracked)."""
    c = TILE / 2
    parts = [rect(100, 150, 20, 60, 6, fill=WOOD, stroke=INK, sw=6),
             ellipse(c, 206, 46, 8, fill=INK, opacity=0.25)]
    rings = [(84, RED), (64, WHITE), (44, RED), (24, WHITE), (11, RED)]
    for i, (r, col) in enumerate(rings):
        parts.append(circle(c, 100, r, fill=col, stroke=INK, sw=OUTLINE if i == 0 else 4))
    if hits <= 2:
        parts.append(polyline([(60, 52), (84, 82), (76, 100), (102, 118)], stroke=INK, sw=5))
    if hits <= 1:
        parts += [polyline([(170, 70), (146, 96), (156, 112), (128, 134)], stroke=INK, sw=5),
                  polyline([(84, 170), (102, 146), (96, 132)], stroke=INK, sw=5)]
    # pips under the target: one lit per hit left
    for i in range(3):
        lit = i < hits
        parts.append(circle(c - 30 + i * 30, 186, 9, fill=GOLD if lit else GREY_DARK, stroke=INK, sw=4))
    # the hits left as a numeral on a badge (strokes, not a font glyph)
    bx, by = 172, 40
    parts += [circle(bx, by, 28, fill=INK, stroke=WHITE, sw=4),
              path(_numeral(hits, bx, by), stroke=GOLD_LIGHT, sw=7)]
    return parts


def _numeral(digit, x, y):
    """A digit 1, 2 or 3 as one stroked path centred on (x, y), about 32 px tall."""
    shapes = {
        1: "M-6 -9 L3 -16 L3 16",
        2: "M-10 -8 Q-9 -16 0 -16 Q10 -16 10 -7 Q10 1 -10 16 L11 16",
        3: "M-10 -12 Q0 -19 8 -12 Q12 -4 -1 -1 Q13 2 9 11 Q2 20 -11 12",
    }
    out = []
    # tokens alternate x and y; a command letter leads its first x
    for i, token in enumerate(shapes[digit].split(" ")):
        cmd = token[0] if token[0].isalpha() else ""
        value = float(token[len(cmd):]) + (x if i % 2 == 0 else y)
        out.append(cmd + n(value))
    return " ".join(out)


def _backup_box():
    parts = rounded_lip(20, 30, 180, 170, 24, WOOD, WOOD_DARK)
    parts += [rect(20, 92, 180, 26, 0, fill=WOOD_DARK), line(20, 92, 200, 92, stroke=INK, sw=4),
              line(20, 118, 200, 118, stroke=INK, sw=4),
              rect(20, 30, 180, 170, 24, stroke=INK),
              circle(110, 105, 40, fill=GOLD, stroke=INK, sw=6),
              poly([(116, 76), (92, 110), (108, 110), (102, 134), (128, 98), (112, 98)],
                   fill=WHITE, stroke=INK, sw=4),
              ellipse(52, 48, 16, 7, fill=WHITE, opacity=0.45)]
    # parachute strings hint it was dropped in
    parts += [path("M40 30 L80 2 M180 30 L140 2", stroke=INK, sw=4),
              path("M72 6 Q110 -12 148 6", stroke=INK, sw=6)]
    return parts


def _flying_body(variant):
    parts = []
    if variant == 2:
        parts += [poly([(62, 52), (70, 18), (92, 40)], fill=SHADE, stroke=INK, sw=6),
                  poly([(158, 52), (150, 18), (128, 40)], fill=SHADE, stroke=INK, sw=6)]
    if variant == 3:
        parts += [path("M110 40 Q100 20 112 10", stroke=INK, sw=12), circle(113, 10, 9, fill=WHITE, stroke=INK, sw=5)]
    parts += rounded_lip(40, 34, 140, 150, 52, WHITE, SHADE)
    parts.append(path("M84 190 L96 176 L108 190 L120 176 L132 190", stroke=INK, sw=5))
    return parts


def _wings(up):
    parts = []
    for side in (-1, 1):
        sx = 110 + side * 62
        if up:
            d = (f"M{sx} 96 Q{sx + side * 20} 26 {sx + side * 44} 18 Q{sx + side * 34} 50 "
                 f"{sx + side * 44} 66 Q{sx + side * 24} 78 {sx} 112Z")
        else:
            d = (f"M{sx} 96 Q{sx + side * 40} 116 {sx + side * 44} 166 Q{sx + side * 28} 148 "
                 f"{sx + side * 14} 156 Q{sx + side * 8} 126 {sx} 122Z")
        parts += [path(d, fill=PALE, stroke=INK, sw=6)]
    return parts


def _shield(width):
    w = width
    cx = w / 2
    outer = f"M16 24 Q{n(cx)} 120 {n(w - 16)} 24"
    inner = f"Q{n(cx)} 66 16 24Z"
    return [path(outer + " " + inner, fill=CYAN, opacity=0.55),
            path(outer + " " + inner, stroke=INK, sw=6),
            path(f"M34 34 Q{n(cx)} 104 {n(w - 34)} 34", stroke=WHITE, sw=4, opacity=0.85),
            circle(16, 24, 11, fill=CYAN, stroke=INK, sw=5),
            circle(w - 16, 24, 11, fill=CYAN, stroke=INK, sw=5)]


def _bomb(lit):
    parts = [circle(52, 64, 38, fill=NAVY, stroke=INK),
             rect(40, 16, 24, 16, 4, fill=STEEL, stroke=INK, sw=5),
             path("M52 18 Q56 2 74 6", stroke=INK, sw=7),
             path("M52 18 Q56 2 74 6", stroke=WOOD, sw=3),
             ellipse(38, 50, 10, 6, fill=WHITE, opacity=0.6, transform="rotate(-35 38 50)")]
    spark = star_points(78, 6, 15 if lit else 10, 5, 6, rot=-90 if lit else -60)
    parts += [poly(spark, fill=GOLD, stroke=ORANGE_DARK, sw=3), circle(78, 6, 4, fill=WHITE)]
    return parts


def _frozen(width):
    w, h = width, TILE
    parts = [rect(8, 8, w - 16, h - 16, 40, fill=ICE, opacity=0.55),
             rect(8, 8, w - 16, h - 16, 40, stroke=CYAN_DARK, sw=6),
             path(f"M30 30 L70 30 M30 30 L30 70", stroke=WHITE, sw=8, opacity=0.9),
             path(f"M{w - 60} {h - 24} L{w - 24} {h - 60}", stroke=WHITE, sw=6, opacity=0.8),
             polyline([(w * 0.55, 8), (w * 0.5, 44), (w * 0.6, 64)], stroke=WHITE, sw=4, opacity=0.7)]
    # icicles hanging from the bottom edge
    for i, ix in enumerate(range(40, int(w) - 30, 46)):
        ln = 22 if i % 2 == 0 else 14
        parts.append(poly([(ix, h - 12), (ix + 8, h - 12 + ln), (ix + 16, h - 12)], fill=ICE,
                          stroke=CYAN_DARK, sw=3))
    return parts


def _poisoned(frame):
    parts = []
    bubbles = [(48, 40, 13), (168, 30, 10), (120, 14, 7), (186, 74, 8), (30, 92, 7)]
    for i, (bx, by, r) in enumerate(bubbles):
        dy = -8 if (i + frame) % 2 else 0
        parts += [circle(bx, by + dy, r, fill=LIME, opacity=0.85, stroke=GREEN_DARK, sw=3),
                  circle(bx - r * 0.3, by + dy - r * 0.3, r * 0.25, fill=WHITE)]
    drips = [(60, 26), (150, 34), (104, 22)]
    for i, (dx, ln) in enumerate(drips):
        ln = ln + (10 if (i + frame) % 2 else 0)
        parts.append(path(f"M{dx - 9} 150 Q{dx} {150 + ln + 10} {dx + 9} 150Z", fill=LIME,
                          stroke=GREEN_DARK, sw=3, opacity=0.9))
    parts.insert(0, rect(14, 14, 192, 192, RX, fill=LIME, opacity=0.22))
    return parts


VARIANTS = {1: "1", 2: "2", 3: "3"}
MOODS = ["idle", "hit", "laugh"]


def _faces(cat, template, kind, variant, width=TILE):
    for m in MOODS:
        cat.add("pieces", f"{template}_face_{m}", width, TILE, _face(kind, m, variant, width),
                f"Face of `{template}` for the animator state \"{m.capitalize()}\" (untinted)",
                "HP text centred at (%d, 154), about 64 px high" % (width // 2))


def build(cat):
    for kind in ("normal", "tough"):
        for v, letter in VARIANTS.items():
            t = f"piece_{kind}_{letter}"
            cat.add("pieces", t, TILE, TILE, _body_1x1(v, kind == "tough"),
                    f"{kind.capitalize()} enemy body, graphic variant {letter} (TintedParts: tinted)",
                    "pivot centre; face layer on top")
            _faces(cat, t, kind, v)
    for v, letter in VARIANTS.items():
        t = f"piece_boss_{letter}"
        cat.add("pieces", t, 2 * TILE, TILE, _boss_body(v),
                f"Boss body two cells wide, graphic variant {letter} (tinted)", "pivot centre")
        _faces(cat, t, "boss", v, 2 * TILE)
    for v, letter in VARIANTS.items():
        t = "piece_flying" if v == 1 else f"piece_flying_{letter}"
        cat.add("pieces", t, TILE, TILE, _flying_body(v), f"Flying enemy body, variant {letter} (tinted)",
                "pivot centre; wings behind it")
        _faces(cat, t, "flying", v)
    cat.add("pieces", "piece_flying_wings_up", TILE, TILE, _wings(True), "Flying enemy wings, up beat",
            "animator state \"Fly\" alternates up/down at 8 fps; drawn behind the body")
    cat.add("pieces", "piece_flying_wings_down", TILE, TILE, _wings(False), "Flying enemy wings, down beat")
    cat.add("pieces", "piece_target", TILE, TILE, _target(3), "Challenge target (targetSprite default look)",
            "untinted")
    for hits in (1, 2, 3):
        cat.add("pieces", f"piece_target_{hits}", TILE, TILE, _target(hits),
                f"Challenge target with {hits} hit(s) left (healthSprites entry {hits - 1})", "untinted")
    cat.add("pieces", "piece_backup_box", TILE, TILE, _backup_box(),
            "Backup box enemy: destroying it releases a powerup", "untinted")
    cat.add("pieces", "enemy_shield", 240, 110, _shield(240),
            "Shield part (EnemyShield) under a 1x1 piece", "place its centre 96 px below the piece centre")
    cat.add("pieces", "enemy_shield_boss", 460, 110, _shield(460), "Shield part under a boss",
            "centre 96 px below the boss centre")
    cat.add("pieces", "enemy_bomb", 100, 110, _bomb(False),
            "Bomb part (EnemyBomb) carried by a piece", "place its centre at (+70, -70) from the piece centre")
    cat.add("pieces", "enemy_bomb_lit", 100, 110, _bomb(True), "Bomb part, fuse spark second frame",
            "alternate with enemy_bomb at 6 fps")
    cat.add("pieces", "status_frozen", TILE, TILE, _frozen(TILE), "Frozen overlay on a 1x1 piece",
            "drawn over the face")
    cat.add("pieces", "status_frozen_boss", 2 * TILE, TILE, _frozen(2 * TILE), "Frozen overlay on a boss")
    for f in (0, 1):
        cat.add("pieces", f"status_poisoned_{f}", TILE, TILE, _poisoned(f),
                f"Poison effect on a piece, bubbling frame {f}", "loop the two frames at 4 fps")

    tints = TINT_SAMPLES
    for i, v in enumerate("123"):
        fly = "piece_flying" if v == "1" else f"piece_flying_{v}"
        cat.compose(f"normal_{v}_tinted", 220, 220, [f"piece_normal_{v}#{tints[i]}", f"piece_normal_{v}_face_idle"])
        cat.compose(f"tough_{v}_tinted", 220, 220, [f"piece_tough_{v}#{tints[i + 3]}", f"piece_tough_{v}_face_idle"])
        cat.compose(f"boss_{v}_tinted", 440, 220, [f"piece_boss_{v}#{tints[5 - i]}", f"piece_boss_{v}_face_{MOODS[i]}"])
        cat.compose(f"flying_{v}_tinted", 220, 220, [f"piece_flying_wings_{'up' if i != 1 else 'down'}",
                                                     f"{fly}#{tints[(i + 1) % 8]}", f"{fly}_face_{MOODS[i]}"])
    cat.compose("shielded_laugh", 240, 240, [f"piece_normal_1#{tints[4]}", "piece_normal_1_face_laugh",
                                             "enemy_shield@0,96"])
    cat.compose("bomb_carrier_hit", 240, 240, [f"piece_normal_2#{tints[1]}", "piece_normal_2_face_hit",
                                               "enemy_bomb@70,-70"])
    cat.compose("frozen_tough", 220, 220, [f"piece_tough_2#{tints[3]}", "piece_tough_2_face_hit", "status_frozen"])
    cat.compose("poisoned", 220, 220, [f"piece_normal_3#{tints[0]}", "piece_normal_3_face_hit", "status_poisoned_0"])
