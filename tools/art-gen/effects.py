"""effects.py -- bullets, aiming, hit and death effects, and the objects of powerups and backups.

Bullet sprites point up (the game turns their up axis along the flight direction). Effect frames
are numbered from 0 and meant for about 12 frames a second unless the README says otherwise.
"""

import math

from svg import *

# sprite -> (body colour, dark, what it is): one bullet look per gun family.
BULLETS = {
    "bullet_standard": (GOLD, GOLD_DARK, "Round bullet (most guns)"),
    "bullet_shotgun": (ORANGE, ORANGE_DARK, "Shotgun pellet"),
    "bullet_pierce": (CYAN, CYAN_DARK, "Piercing dart of the sniper rifle"),
    "bullet_spread": (PINK, "#d94c9c", "Splitter bullet, splits on a wall bounce"),
    "bullet_spread_child": (PINK, "#d94c9c", "Splitter child bullet"),
    "bullet_poison": (LIME, GREEN_DARK, "Poison bullet"),
    "bullet_backstab": (PURPLE, PURPLE_DARK, "Backstab blade bullet"),
    "bullet_ricochet": (RED, RED_DARK, "Ricochet bullet, hits harder per bounce"),
    "bullet_gold": (GOLD_LIGHT, GOLD_DARK, "Gold Digger coin bullet"),
}

# glow sprite -> (colour, long?)
GLOWS = {
    "bullet_standard_glow": ("#fff2b0", False),
    "bullet_shotgun_glow": ("#ffb877", False),
    "bullet_pierce_glow": ("#9cecff", True),
    "bullet_spread_glow": ("#ffb3e0", False),
    "bullet_poison_glow": ("#c8ff7a", False),
    "bullet_backstab_glow": ("#cdb0ff", False),
    "bullet_ricochet_glow": ("#ffa0a0", False),
    "bullet_gold_glow": ("#fff2b0", False),
}


def _bullet_body(kind):
    col, dark, _ = BULLETS[kind]
    if kind == "bullet_pierce":  # a dart
        return [path("M24 2 L36 30 L30 46 L18 46 L12 30Z", fill=col, stroke=INK, sw=OUTLINE_SMALL),
                path("M24 8 L28 28 L20 28Z", fill=WHITE, opacity=0.8)]
    if kind == "bullet_backstab":  # a small blade
        return [poly([(24, 2), (38, 34), (24, 46), (10, 34)], fill=col, stroke=INK, sw=OUTLINE_SMALL),
                poly([(24, 10), (30, 32), (24, 38)], fill=WHITE, opacity=0.6)]
    r = {"bullet_shotgun": 12, "bullet_spread_child": 10, "bullet_spread": 17}.get(kind, 15)
    parts = [circle(24, 24, r, fill=col, stroke=INK, sw=OUTLINE_SMALL),
             path(f"M{24 - r + 4} 28 Q24 {24 + r + 2} {24 + r - 4} 28", stroke=dark, sw=4),
             circle(19, 19, r * 0.3, fill=WHITE, opacity=0.85)]
    if kind == "bullet_ricochet":
        parts.append(path("M16 24 L22 18 L26 28 L32 22", stroke=WHITE, sw=3))
    if kind == "bullet_poison":
        parts.append(circle(28, 28, 3, fill=GREEN_DARK))
    if kind == "bullet_spread":
        parts += [circle(20, 30, 3.5, fill=dark), circle(30, 28, 3.5, fill=dark), circle(26, 20, 3, fill=dark)]
    if kind == "bullet_gold":
        parts.append(rect(22, 15, 4, 18, 2, fill=GOLD_DARK))
    return parts


def _glow(name):
    colour, long = GLOWS[name]
    if long:
        return [ellipse(60, 60, 30, 58, fill=f"url(#{name}_g)")], [radial(f"{name}_g", 60, 60, 58, [
            (0, colour, 0.9), (35, colour, 0.5), (100, colour, 0)])]
    return [circle(60, 60, 58, fill=f"url(#{name}_g)")], [radial(f"{name}_g", 60, 60, 58, [
        (0, colour, 0.9), (35, colour, 0.5), (100, colour, 0)])]


def _burst(frame, count=4):
    """Destruction burst, white so the game tints it with the piece colour."""
    c = 150
    t = (frame + 1) / count
    parts = []
    ring_r = 40 + 100 * t
    parts.append(circle(c, c, ring_r, stroke=WHITE, sw=max(4, 26 * (1 - t)), opacity=1 - t * 0.6))
    for i in range(8):
        a = math.radians(i * 45 + 20)
        d = 30 + 110 * t
        x, y = c + d * math.cos(a), c + d * math.sin(a)
        s = 22 * (1 - t * 0.7)
        parts.append(rect(x - s / 2, y - s / 2, s, s, s * 0.3, fill=WHITE, stroke=INK, sw=4,
                          transform=f"rotate({i * 37 + frame * 30} {n(x)} {n(y)})"))
    if frame == 0:
        parts.insert(0, circle(c, c, 70, fill=WHITE, opacity=0.9))
    return parts


def _pop(frame, count=4):
    """Second destruction style: a star pop with confetti, white for tinting."""
    c = 150
    t = (frame + 1) / count
    parts = []
    if frame < 2:
        parts.append(poly(star_points(c, c, 60 + 70 * t, 30 + 30 * t, 8, rot=frame * 20), fill=WHITE,
                          stroke=INK, sw=5, opacity=1 - t * 0.3))
    for i in range(10):
        a = math.radians(i * 36 + 10)
        d = 40 + 100 * t
        x, y = c + d * math.cos(a), c + d * math.sin(a) + 30 * t * t
        parts.append(circle(x, y, 10 * (1 - t * 0.6), fill=WHITE, stroke=INK, sw=3, opacity=1 - t * 0.4))
    return parts


def _explosion(frame):
    c = 180
    scale = [0.55, 0.85, 1.0, 1.05][frame]
    fade = [1, 1, 0.8, 0.45][frame]
    parts = []
    if frame >= 2:  # smoke puffs
        for i in range(7):
            a = math.radians(i * 51)
            d = 110 * scale
            parts.append(circle(c + d * math.cos(a), c + d * math.sin(a), 44, fill=GREY, stroke=INK,
                                sw=5, opacity=0.7 * fade))
    parts += [poly(star_points(c, c, 170 * scale, 100 * scale, 10), fill=ORANGE, stroke=INK, sw=6,
                   opacity=fade),
              poly(star_points(c, c, 125 * scale, 80 * scale, 10, rot=-72), fill=GOLD, opacity=fade),
              circle(c, c, 60 * scale, fill=GOLD_LIGHT, opacity=fade)]
    return parts


def _bomb_blast(frame):
    """A bomb-carrier's blast over the 3 x 3 cells it reaches: flash, fireball, shock ring."""
    c = 240
    t = (frame + 1) / 5
    fade = [1, 1, 0.9, 0.6, 0.3][frame]
    parts = []
    # the shock ring runs out to the reach of the blast (210 px)
    ring = 90 + 125 * t
    parts.append(circle(c, c, ring, stroke=GOLD_LIGHT, sw=max(6, 30 * (1 - t)), opacity=0.5 + 0.5 * fade))
    parts.append(circle(c, c, ring + 8, stroke=INK, sw=4, opacity=0.6 * fade))
    if frame >= 2:  # smoke puffs riding the ring
        for i in range(9):
            a = math.radians(i * 40 + 15)
            d = ring - 20
            parts.append(circle(c + d * math.cos(a), c + d * math.sin(a), 34 - 4 * frame, fill=GREY,
                                stroke=INK, sw=5, opacity=0.75 * fade))
    if frame <= 3:
        scale = [0.6, 1.0, 1.1, 0.8][frame]
        parts += [poly(star_points(c, c, 150 * scale, 95 * scale, 12), fill=RED, stroke=INK, sw=6,
                       opacity=fade),
                  poly(star_points(c, c, 118 * scale, 80 * scale, 12, rot=-15), fill=ORANGE, opacity=fade),
                  poly(star_points(c, c, 86 * scale, 58 * scale, 10, rot=12), fill=GOLD, opacity=fade),
                  circle(c, c, 44 * scale, fill=GOLD_LIGHT, opacity=fade)]
    if frame == 0:
        parts.append(circle(c, c, 70, fill=WHITE, opacity=0.9))
    # shrapnel of the bomb shell
    for i in range(6):
        a = math.radians(i * 60 + 30)
        d = 60 + 150 * t
        x, y = c + d * math.cos(a), c + d * math.sin(a)
        parts.append(poly([(x - 12, y - 6), (x + 10, y - 10), (x + 6, y + 10)], fill=NAVY, stroke=INK,
                          sw=4, opacity=fade, transform=f"rotate({i * 50 + frame * 40} {n(x)} {n(y)})"))
    return parts


def _muzzle(frame):
    s = [0.7, 1.0, 0.6][frame]
    cx, base = 60, 150
    pts = [(cx, base - 140 * s), (cx + 22 * s, base - 60 * s), (cx + 52 * s, base - 80 * s),
           (cx + 28 * s, base - 20 * s), (cx, base), (cx - 28 * s, base - 20 * s),
           (cx - 52 * s, base - 80 * s), (cx - 22 * s, base - 60 * s)]
    inner = [(x * 0.6 + cx * 0.4, y * 0.6 + base * 0.4) for x, y in pts]
    return [poly(pts, fill=GOLD, stroke=ORANGE_DARK, sw=5, opacity=1 if frame < 2 else 0.7),
            poly(inner, fill=WHITE, opacity=0.9)]


def _spark(frame):
    c = 48
    s = [0.6, 1.0, 0.8][frame]
    parts = [poly(star_points(c, c, 44 * s, 12 * s, 4, rot=-90 + frame * 20), fill=WHITE,
                  stroke=GOLD, sw=4, opacity=1 if frame < 2 else 0.6)]
    for i in range(5):
        a = math.radians(i * 72 + frame * 15)
        d = 26 + frame * 10
        parts.append(circle(c + d * math.cos(a), c + d * math.sin(a), 5 - frame, fill=GOLD_LIGHT))
    return parts


def _ice_shatter(frame):
    c = 120
    t = frame / 2
    parts = []
    for i in range(9):
        a = math.radians(i * 40 + 10)
        d = 20 + 90 * t
        x, y = c + d * math.cos(a), c + d * math.sin(a)
        k = 1 - t * 0.4
        parts.append(poly([(x, y - 24 * k), (x + 12 * k, y + 8 * k), (x - 10 * k, y + 14 * k)], fill=ICE,
                          stroke=CYAN_DARK, sw=4, opacity=1 - t * 0.5,
                          transform=f"rotate({i * 53 + frame * 40} {n(x)} {n(y)})"))
    if frame == 0:
        parts.insert(0, circle(c, c, 60, fill=WHITE, opacity=0.7))
    return parts


def _splatter(variant):
    """Screen-edge goo, white so the HUD tints it; its own alpha is kept."""
    blobs = {1: [(150, 150, 130), (300, 90, 70), (90, 310, 60), (360, 250, 36), (220, 380, 28)],
             2: [(450, 160, 120), (300, 80, 60), (520, 330, 70), (200, 200, 32), (380, 420, 30)],
             3: [(300, 300, 150), (120, 160, 50), (500, 450, 60), (470, 150, 36), (140, 470, 40)]}
    parts = []
    for x, y, r in blobs[variant]:
        parts.append(circle(x, y, r, fill=WHITE, opacity=0.85))
        parts.append(path(f"M{n(x - r * 0.3)} {n(y + r * 0.9)} Q{n(x)} {n(y + r * 1.8)} "
                          f"{n(x + r * 0.3)} {n(y + r * 0.9)}Z", fill=WHITE, opacity=0.85))
        parts.append(circle(x - r * 0.35, y - r * 0.35, r * 0.18, fill=WHITE))
    return parts


def _aim_line():
    # One dash per tile of the line texture; the line renderer repeats it along the aim and
    # tints it (pure red with the laser sight).
    return [rect(4, 6, 24, 12, 6, fill=WHITE, stroke=INK, sw=3)]


def _aim_dots():
    return [circle(16, 12, 8, fill=WHITE, stroke=INK, sw=3)]


def _aim_contact():
    return [circle(48, 48, 30, fill=WHITE, opacity=0.3), circle(48, 48, 30, stroke=WHITE, sw=6),
            circle(48, 48, 30, stroke=INK, sw=2, opacity=0.6), circle(48, 48, 8, fill=WHITE)]


def _next_marker():
    return [ellipse(80, 36, 72, 22, fill=WHITE, opacity=0.18),
            ellipse(80, 36, 72, 22, stroke=WHITE, sw=5, opacity=0.7),
            poly([(80, 8), (100, 30), (88, 30), (88, 46), (72, 46), (72, 30), (60, 30)], fill=WHITE,
                 stroke=INK, sw=4)]


def _rocket():
    return [path("M40 6 Q64 30 62 92 L62 150 L18 150 L18 92 Q16 30 40 6Z", fill=WHITE, stroke=INK),
            path("M40 6 Q54 20 58 44 L22 44 Q26 20 40 6Z", fill=RED, stroke=INK, sw=5),
            circle(40, 78, 12, fill=CYAN, stroke=INK, sw=5),
            path("M18 118 L2 158 L18 150Z M62 118 L78 158 L62 150Z", fill=RED, stroke=INK, sw=5),
            rect(24, 150, 32, 14, 4, fill=STEEL, stroke=INK, sw=5)]


def _rocket_flame(frame):
    ln = 46 if frame == 0 else 30
    return [path(f"M26 0 Q40 {ln + 10} 54 0Z", fill=ORANGE, stroke=ORANGE_DARK, sw=3),
            path(f"M32 0 Q40 {ln * 0.6} 48 0Z", fill=GOLD_LIGHT)]


def _bomber():
    return [ellipse(300, 150, 60, 130, fill=STEEL_LIGHT, stroke=INK),
            path("M60 150 Q300 96 540 150 L540 176 Q300 150 60 176Z", fill=STEEL, stroke=INK),
            path("M210 260 Q300 236 390 260 L390 276 Q300 262 210 276Z", fill=STEEL, stroke=INK, sw=6),
            ellipse(300, 82, 24, 36, fill=CYAN, stroke=INK, sw=6),
            circle(150, 150, 18, fill=RED, stroke=INK, sw=5), circle(450, 150, 18, fill=RED, stroke=INK, sw=5),
            rect(130, 120, 40, 18, 6, fill=GREY_DARK, stroke=INK, sw=4),
            rect(430, 120, 40, 18, 6, fill=GREY_DARK, stroke=INK, sw=4),
            ellipse(280, 40, 16, 8, fill=WHITE, opacity=0.5)]


def _bomb_drop():
    return [ellipse(30, 52, 22, 32, fill=NAVY, stroke=INK, sw=6),
            poly([(16, 22), (30, 4), (44, 22)], fill=RED, stroke=INK, sw=5),
            ellipse(22, 44, 5, 9, fill=WHITE, opacity=0.5)]


def _mine(armed):
    parts = []
    for i in range(8):
        a = math.radians(i * 45)
        parts.append(line(50 + 30 * math.cos(a), 50 + 30 * math.sin(a), 50 + 46 * math.cos(a),
                          50 + 46 * math.sin(a), stroke=INK, sw=9))
    parts += [circle(50, 50, 34, fill=GREY_DARK, stroke=INK),
              circle(50, 50, 12, fill=RED if armed else GREY, stroke=INK, sw=4),
              ellipse(38, 36, 8, 5, fill=WHITE, opacity=0.5)]
    return parts


def _laser_beam():
    return [rect(4, 0, 52, 400, 0, fill=RED, opacity=0.35), rect(16, 0, 28, 400, 0, fill=RED),
            rect(24, 0, 12, 400, 0, fill=WHITE, opacity=0.9)]


def _laser_robot():
    return [ellipse(80, 110, 50, 8, fill=INK, opacity=0.2),
            rect(20, 30, 120, 66, 26, fill=STEEL_LIGHT, stroke=INK),
            rect(36, 44, 88, 30, 14, fill=NAVY, stroke=INK, sw=5),
            circle(62, 59, 8, fill=RED), circle(98, 59, 8, fill=RED),
            line(80, 30, 80, 10, stroke=INK, sw=6), circle(80, 8, 7, fill=RED, stroke=INK, sw=4),
            rect(66, 94, 28, 16, 4, fill=STEEL, stroke=INK, sw=5)]


def _blob(projectile):
    if projectile:
        return [circle(50, 50, 36, fill=LIME, stroke=INK),
                path("M30 60 Q50 76 70 60", stroke=GREEN_DARK, sw=5),
                circle(38, 38, 9, fill=WHITE, opacity=0.8), circle(64, 30, 5, fill=WHITE, opacity=0.7)]
    return [path("M20 80 Q10 40 60 40 Q90 10 130 36 Q200 30 196 80 Q214 118 150 116 Q110 136 70 116 "
                 "Q10 120 20 80Z", fill=LIME, stroke=INK, opacity=0.85),
            circle(70, 70, 12, fill=GREEN, stroke=GREEN_DARK, sw=3),
            circle(140, 62, 8, fill=GREEN, stroke=GREEN_DARK, sw=3),
            ellipse(110, 56, 26, 8, fill=WHITE, opacity=0.5)]


def _freeze_breeze():
    parts = [rect(0, 60, 1440, 180, 90, fill=ICE, opacity=0.25)]
    for i, x in enumerate(range(40, 1440, 180)):
        y = 150 + (40 if i % 2 else -40)
        parts.append(path(f"M{x} {y} q60 -70 120 0 q30 40 -10 50", stroke=WHITE, sw=10, opacity=0.8))
        parts.append(poly(star_points(x + 150, 300 - y, 24, 8, 6), fill=WHITE, stroke=CYAN_DARK, sw=3))
    return parts


def _wall_hit(frame):
    t = frame / 2
    parts = []
    for i in range(6):
        a = math.radians(200 + i * 28)
        d = 20 + 80 * t
        x, y = 120 + d * math.cos(a), 140 + d * math.sin(a)
        parts.append(rect(x - 12, y - 10, 24, 20, 4, fill=BRICK, stroke=INK, sw=4,
                          transform=f"rotate({i * 40 + frame * 25} {n(x)} {n(y)})", opacity=1 - t * 0.5))
    parts.append(ellipse(120, 140, 90 * (0.6 + t * 0.4), 26, fill=WHITE, opacity=0.5 * (1 - t)))
    return parts


def build(cat):
    for name, (_, _, what) in BULLETS.items():
        cat.add("bullets", name, 48, 48, _bullet_body(name), what,
                "points up; drawn at about 44 px (radius 0.12), pivot centre")
        cat.compose(f"{name}_lit", 120, 120, [("bullet_spread" if name == "bullet_spread_child" else name) + "_glow", name])
    for name in GLOWS:
        body, defs = _glow(name)
        cat.add("bullets", name, 120, 120, body, "Glow drawn under a bullet" +
                (", stretched along the flight" if GLOWS[name][1] else ""), "alpha blend, pivot centre",
                defs=defs)
    cat.add("aim", "aim_line", 32, 24, _aim_line(), "Aim line texture: one dash per tile",
            "white: tinted by the line colour; repeats along the line")
    cat.add("aim", "aim_dots", 32, 24, _aim_dots(), "Aim line texture: one dot per tile", "white, repeats")
    cat.add("aim", "aim_contact", 96, 96, _aim_contact(), "Contact marker where the aim line ends",
            "white; pivot centre")
    cat.add("aim", "next_position_marker", 160, 56, _next_marker(),
            "Marker of the shooter's next position", "pivot centre, on the floor line")
    for f in range(3):
        cat.add("fx", f"fx_hit_spark_{f}", 96, 96, _spark(f), f"Hit spark frame {f}", "pivot centre; 20 fps")
        cat.add("fx", f"fx_ice_shatter_{f}", 240, 240, _ice_shatter(f), f"Ice shatter frame {f}",
                "FrozenEnemy freezeAttackGfx; 12 fps")
        cat.add("fx", f"fx_wall_hit_{f}", 240, 160, _wall_hit(f), f"Wall hit debris frame {f}",
                "pivot (120, 140)")
    for f in range(4):
        cat.add("fx", f"fx_burst_{f}", 300, 300, _burst(f), f"Piece destruction burst frame {f}",
                "white: tint with the piece colour; 15 fps")
        cat.add("fx", f"fx_pop_{f}", 300, 300, _pop(f), f"Piece destruction pop frame {f}",
                "white: tint with the piece colour; 15 fps")
        cat.add("fx", f"fx_explosion_{f}", 360, 360, _explosion(f), f"Bomb explosion frame {f}",
                "bomb carriers and the bomber's bombs; 12 fps")
    for f in range(5):
        cat.add("fx", f"fx_bomb_blast_{f}", 480, 480, _bomb_blast(f), f"Bomb-carrier blast frame {f}",
                "pivot centre; the ring reaches the eight cells around; 14 fps")
    for v in (1, 2, 3):
        cat.add("fx", f"fx_splatter_{v}", 600, 600, _splatter(v), f"Splatter goo overlay {v}",
                "white with alpha: the HUD tints it; place at screen edges")
    cat.add("fx", "fx_freeze_breeze", 1440, 300, _freeze_breeze(), "Freeze powerup gust across the board")
    cat.add("backup", "backup_rocket", 80, 170, _rocket(), "Backup rocket (flies up a column)",
            "pivot centre; flame below at (40, 164)")
    for f in (0, 1):
        cat.add("backup", f"backup_rocket_flame_{f}", 80, 60, _rocket_flame(f), f"Rocket flame frame {f}")
    cat.add("backup", "backup_bomber", 600, 300, _bomber(), "Bomber plane seen from above (flies up)")
    cat.add("backup", "backup_bomb", 60, 90, _bomb_drop(), "Bomb dropped by the bomber")
    cat.add("backup", "backup_mine", 100, 100, _mine(False), "Mine laid by the mine field")
    cat.add("backup", "backup_mine_armed", 100, 100, _mine(True), "Mine, blinking frame")
    cat.add("backup", "backup_laser_beam", 60, 400, _laser_beam(), "Robot laser beam, tiles vertically")
    cat.add("backup", "backup_laser_robot", 160, 120, _laser_robot(), "Laser robot emitter at a beam's foot")
    cat.add("backup", "backup_blob_projectile", 100, 100, _blob(True), "Poison blob in flight")
    cat.add("backup", "backup_blob", 220, 140, _blob(False), "Poison blob left on the board")
    cat.compose("rocket_flying", 80, 230, ["backup_rocket@0,-30", "backup_rocket_flame_0@0,84"])
    cat.compose("burst_tinted", 300, 300, ["fx_burst_1#fa7921"])
    cat.compose("pop_tinted", 300, 300, ["fx_pop_1#5bc0eb"])
