"""characters.py -- the three shooters, one SVG per animation frame, plus HUD portraits.

Every frame is 320 x 400 with the feet on y = 388 (pivot bottom centre, 160, 388). The right
hand (viewer's right) holds the gun: place the WeaponOff/WeaponOn sprite with its grip pivot on
the hand anchor (236, 250) in every frame but "Victory" (236, 200) and "Shooting" (236, 238).
"""

from svg import *

CHARS = {
    "dash": dict(skin="#ffd7b5", hair="#ff8a3d", hair_dark="#d8642a", outfit=BLUE, outfit_dark=BLUE_DARK,
                 accent=GOLD, eye=INK),
    "kripp": dict(skin="#9ddc74", hair="#5b3b2a", hair_dark="#3d2619", outfit=ORANGE,
                  outfit_dark=ORANGE_DARK, accent=CYAN, eye=INK),
    "trix": dict(skin="#ffe0c9", hair="#3b2b5c", hair_dark="#261a40", outfit=PURPLE,
                 outfit_dark=PURPLE_DARK, accent=PINK, eye=INK),
}

HAND = {"idle": (236, 250), "shooting": (236, 238), "moving": (236, 250), "victory": (236, 200),
        "changegun": (236, 250)}


def _arm(x1, y1, x2, y2, sleeve, skin):
    return [line(x1, y1, x2, y2, stroke=INK, sw=30), line(x1, y1, x2, y2, stroke=sleeve, sw=18, cap="round"),
            circle(x2, y2, 15, fill=skin, stroke=INK, sw=6)]


def _head(c, name, mood, hx=160, hy=150):
    parts = []
    # behind-the-head parts
    if name == "trix":
        parts += [path(f"M{hx - 78} {hy - 10} Q{hx - 96} {hy + 80} {hx - 60} {hy + 110} L{hx - 40} {hy + 40}Z",
                       fill=c["hair"], stroke=INK, sw=7),
                  path(f"M{hx + 78} {hy - 10} Q{hx + 96} {hy + 80} {hx + 60} {hy + 110} L{hx + 40} {hy + 40}Z",
                       fill=c["hair"], stroke=INK, sw=7)]
    if name == "kripp":  # pointy ears
        parts += [poly([(hx - 64, hy - 4), (hx - 122, hy - 40), (hx - 70, hy + 30)], fill=c["skin"], stroke=INK),
                  poly([(hx + 64, hy - 4), (hx + 122, hy - 40), (hx + 70, hy + 30)], fill=c["skin"], stroke=INK)]
    parts += [circle(hx, hy, 76, fill=c["skin"], stroke=INK),
              ellipse(hx - 44, hy + 22, 14, 8, fill=PINK, opacity=0.45),
              ellipse(hx + 44, hy + 22, 14, 8, fill=PINK, opacity=0.45)]
    # eyes
    for side in (-1, 1):
        ex, ey = hx + side * 28, hy + 2
        if mood in ("happy",):
            parts.append(path(f"M{ex - 12} {ey + 4} Q{ex} {ey - 14} {ex + 12} {ey + 4}", stroke=INK, sw=7))
        elif mood == "focus":
            parts += [ellipse(ex, ey, 10, 12, fill=INK), circle(ex - 3, ey - 4, 3.5, fill=WHITE),
                      line(ex - side * 14, ey - 22, ex + side * 12, ey - 16, stroke=INK, sw=6)]
        elif mood == "surprised":
            parts += [circle(ex, ey, 13, fill=WHITE, stroke=INK, sw=5), circle(ex, ey, 6, fill=INK)]
        else:
            parts += [ellipse(ex, ey, 10, 13, fill=INK), circle(ex - 3, ey - 5, 4, fill=WHITE)]
    # mouth
    my = hy + 34
    if mood == "happy":
        parts += [path(f"M{hx - 18} {my - 4} Q{hx} {my - 2} {hx + 18} {my - 4} Q{hx + 14} {my + 18} {hx} {my + 18} "
                       f"Q{hx - 14} {my + 18} {hx - 18} {my - 4}Z", fill=INK),
                  ellipse(hx, my + 11, 8, 4, fill=RED)]
    elif mood == "surprised":
        parts.append(ellipse(hx, my + 4, 7, 9, fill=INK))
    elif mood == "focus":
        parts.append(line(hx - 10, my + 2, hx + 10, my, stroke=INK, sw=6))
    else:
        parts.append(path(f"M{hx - 12} {my} Q{hx} {my + 10} {hx + 12} {my}", stroke=INK, sw=6))
    # hair and hats on top
    if name == "dash":
        spikes = [(hx - 80, hy - 14), (hx - 96, hy - 70), (hx - 50, hy - 66), (hx - 48, hy - 118),
                  (hx - 6, hy - 84), (hx + 20, hy - 128), (hx + 36, hy - 80), (hx + 88, hy - 96),
                  (hx + 70, hy - 50), (hx + 90, hy - 20), (hx + 50, hy - 38), (hx, hy - 50),
                  (hx - 46, hy - 36)]
        parts += [poly(spikes, fill=c["hair"], stroke=INK, sw=7),
                  path(f"M{hx - 74} {hy - 30} Q{hx} {hy - 64} {hx + 74} {hy - 30}", stroke=INK, sw=20),
                  path(f"M{hx - 74} {hy - 30} Q{hx} {hy - 64} {hx + 74} {hy - 30}", stroke=RED, sw=11),
                  path(f"M{hx + 70} {hy - 32} l30 8 l-6 22Z", fill=RED, stroke=INK, sw=5)]
    elif name == "kripp":
        parts += [path(f"M{hx - 74} {hy - 22} Q{hx - 70} {hy - 90} {hx} {hy - 88} Q{hx + 70} {hy - 90} {hx + 74} "
                       f"{hy - 22} Q{hx} {hy - 50} {hx - 74} {hy - 22}Z", fill=c["hair"], stroke=INK, sw=7),
                  rect(hx - 70, hy - 62, 140, 22, 10, fill=GREY_DARK, stroke=INK, sw=5),
                  circle(hx - 30, hy - 52, 20, fill=c["accent"], stroke=INK, sw=6),
                  circle(hx + 30, hy - 52, 20, fill=c["accent"], stroke=INK, sw=6),
                  circle(hx - 36, hy - 58, 6, fill=WHITE, opacity=0.8),
                  circle(hx + 24, hy - 58, 6, fill=WHITE, opacity=0.8)]
    else:  # trix: fringe and a pointed hat with a star
        parts += [path(f"M{hx - 76} {hy - 4} Q{hx - 70} {hy - 74} {hx} {hy - 72} Q{hx + 70} {hy - 74} {hx + 76} "
                       f"{hy - 4} Q{hx + 40} {hy - 40} {hx + 10} {hy - 30} Q{hx - 30} {hy - 44} {hx - 76} {hy - 4}Z",
                       fill=c["hair"], stroke=INK, sw=7),
                  path(f"M{hx - 96} {hy - 56} Q{hx} {hy - 90} {hx + 96} {hy - 56} Q{hx} {hy - 40} {hx - 96} {hy - 56}Z",
                       fill=c["outfit_dark"], stroke=INK, sw=7),
                  path(f"M{hx - 56} {hy - 68} L{hx + 6} {hy - 128} Q{hx + 36} {hy - 140} {hx + 58} {hy - 122} "
                       f"L{hx + 28} {hy - 128} L{hx + 56} {hy - 66}Z", fill=c["outfit"], stroke=INK, sw=7),
                  poly(star_points(hx + 2, hy - 90, 15, 6), fill=GOLD, stroke=INK, sw=4)]
    return parts


def frame(name, pose, step=0):
    c = CHARS[name]
    hand = HAND[pose]
    bob = {"idle": step * 4, "shooting": 6, "moving": -6 if step else 0, "victory": -10, "changegun": 0}[pose]
    parts = [ellipse(160, 388, 92, 14, fill=INK, opacity=0.25)]
    # legs
    ll, rl = (0, 0)
    if pose == "moving":
        ll, rl = (-14, 10) if step == 0 else (10, -14)
    if pose == "victory":
        ll, rl = (-8, -8)
    for lx, off in ((128, ll), (192, rl)):
        parts += [rect(lx - 15, 316 + bob + min(off, 0), 30, 66 - min(off, 0) - max(off, 0) * 0.2, 12,
                       fill=c["outfit_dark"], stroke=INK, sw=6),
                  ellipse(lx + (4 if lx > 160 else -4), 380 + min(off, 0) * 0.6, 24, 12, fill=INK)]
    by = 226 + bob
    squash = 6 if pose == "shooting" else 0
    # left arm (behind or beside the body)
    left = {"idle": (96, 262 + bob * 0.5), "moving": (92 + step * 8, 274), "shooting": (212, 262),
            "victory": (72, 150), "changegun": (130, 238)}[pose]
    if pose != "shooting":
        parts += _arm(110, by + 28, left[0], left[1], c["outfit"], c["skin"])
    # body
    parts += rounded_lip(98 - squash, by, 124 + 2 * squash, 104 - squash, 38, c["outfit"], c["outfit_dark"])
    if name == "dash":
        parts.append(poly([(166, by + 18), (146, by + 54), (162, by + 54), (152, by + 84), (180, by + 44),
                           (164, by + 44)], fill=GOLD, stroke=INK, sw=4))
    elif name == "kripp":
        parts += [rect(126, by + 34, 68, 50, 12, fill=c["outfit_dark"], stroke=INK, sw=5),
                  circle(140, by + 30, 6, fill=GOLD, stroke=INK, sw=3), circle(180, by + 30, 6, fill=GOLD, stroke=INK, sw=3)]
    else:
        parts += [path(f"M112 {by + 66} L208 {by + 66}", stroke=c["accent"], sw=10),
                  poly(star_points(160, by + 40, 14, 6), fill=GOLD, stroke=INK, sw=3)]
    if pose == "shooting":  # both hands on the gun
        parts += _arm(110, by + 28, left[0], left[1], c["outfit"], c["skin"])
    mood = {"idle": "calm", "moving": "calm", "shooting": "focus", "victory": "happy",
            "changegun": "surprised"}[pose]
    parts += _head(c, name, mood, hy=150 + bob)
    # right arm holding the gun
    parts += _arm(210, by + 28, hand[0], hand[1], c["outfit"], c["skin"])
    if pose == "victory":
        parts += [poly(star_points(60, 118, 16, 7), fill=GOLD, stroke=INK, sw=3),
                  poly(star_points(270, 110, 12, 5), fill=GOLD, stroke=INK, sw=3)]
    if pose == "moving":
        parts += [path("M34 300 h36 M24 330 h44 M40 360 h30", stroke=WHITE, sw=6, opacity=0.5)]
    return parts


def portrait(name):
    c = CHARS[name]
    return [circle(110, 110, 104, fill=c["outfit"], stroke=INK)] + \
        [g(_head(c, name, "happy"), transform="translate(110 128) scale(0.8) translate(-160 -150)")]


def build(cat):
    frames = [("idle", 0), ("idle", 1), ("shooting", 0), ("moving", 0), ("moving", 1), ("victory", 0),
              ("changegun", 0)]
    for name in CHARS:
        for pose, step in frames:
            suffix = f"{pose}_{step}" if pose in ("idle", "moving") else pose
            cat.add("characters", f"char_{name}_{suffix}", 320, 400, frame(name, pose, step),
                    f"{name.capitalize()}, animator state \"{'ChangeGun' if pose == 'changegun' else pose.capitalize()}\""
                    + (f" frame {step}" if pose in ("idle", "moving") else ""),
                    f"pivot (160, 388); gun grip at {HAND[pose]}")
        cat.add("characters", f"portrait_{name}", 220, 220, portrait(name),
                f"{name.capitalize()} head for the in-match message panel and menus")
