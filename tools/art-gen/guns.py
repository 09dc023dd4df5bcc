"""guns.py -- each gun drawn once in side view and used three ways.

`gun_<slug>_ui` is the side view for menus (muzzle to the right), `gun_<slug>_icon` a square
menu icon. `gun_<slug>` and `gun_<slug>_on` are the in-match sprites held by the character
(muzzle up, the WeaponOff and WeaponOn renderers); their grip pivot is at (50, 176), the hand
anchor given in the characters' notes. `fx_muzzle_flash_<frame>` is the shared muzzle flash.
"""

from svg import *

# slug -> (what it does, body colour, accent colour)
GUNS = {
    "submachine": ("Submachine Gun: many quick shots", STEEL_DARK, ORANGE),
    "shotgun": ("Shotgun: a fan of pellets", WOOD, RED),
    "pierce": ("Sniper Rifle: bullets pierce pieces", NAVY_LIGHT, CYAN),
    "spread": ("Splitter: bullets split on a wall bounce", PURPLE, PINK),
    "poison": ("Venom Blaster: bullets poison what they hit", GREEN_DARK, LIME),
    "backstab": ("Backstabber: extra damage from behind", "#4a3a66", PURPLE),
    "ricochet": ("Ricochet: damage rises on every bounce", RED_DARK, GOLD),
    "pistol": ("Gold Digger pistol: extra coins per kill", GOLD_DARK, GOLD_LIGHT),
}


def side_view(slug, on=False):
    """Side view in a 360 x 200 box, muzzle at (350, 80), grip centre at (110, 150)."""
    _, body, accent = GUNS[slug]
    p = []
    long_barrel = slug in ("pierce", "shotgun")
    bx = 350 if long_barrel else 300
    # stock
    if slug in ("shotgun", "pierce", "submachine"):
        p.append(path("M70 66 L10 78 L14 124 L70 110Z", fill=WOOD if slug == "shotgun" else body,
                      stroke=INK, sw=7))
    # barrel
    p += [rect(200, 64, bx - 200, 30, 10, fill=STEEL_LIGHT, stroke=INK, sw=7)]
    if slug == "shotgun":
        p.append(rect(200, 96, bx - 220, 18, 8, fill=STEEL, stroke=INK, sw=6))
    # body
    p += rounded_lip(60, 50, 160, 62, 20, body, INK, sw=7)
    p.append(rect(60, 50, 160, 62, 20, stroke=INK, sw=7))
    # grip and trigger guard
    p += [path("M86 104 L120 104 L112 184 L72 184Z", fill=body, stroke=INK, sw=7),
          path("M124 108 Q150 140 170 108", stroke=INK, sw=6)]
    if slug == "submachine":
        p.append(rect(150, 104, 28, 66, 6, fill=STEEL_DARK, stroke=INK, sw=6))
    # accent details that make each gun recognisable
    if slug == "pierce":
        p += [rect(110, 24, 90, 22, 10, fill=NAVY, stroke=INK, sw=6), circle(200, 35, 9, fill=CYAN, stroke=INK, sw=4)]
    if slug == "spread":
        for dy in (-22, 0, 22):
            p.append(rect(300, 72 + dy, 46, 14, 6, fill=accent, stroke=INK, sw=5))
    if slug == "poison":
        p += [rect(120, 6, 56, 50, 16, fill=LIME, stroke=INK, sw=6), circle(136, 26, 7, fill=WHITE, opacity=0.8),
              circle(158, 38, 5, fill=GREEN_DARK)]
    if slug == "backstab":
        p.append(poly([(bx - 4, 60), (bx + 8, 79), (bx - 4, 98)], fill=STEEL_LIGHT, stroke=INK, sw=5))
        p.append(poly([(200, 40), (238, 50), (200, 58)], fill=accent, stroke=INK, sw=5))
    if slug == "ricochet":
        p.append(circle(bx - 10, 79, 22, fill=accent, stroke=INK, sw=6))
        p.append(path(f"M{bx - 22} 80 l8 -10 l6 16 l8 -10", stroke=INK, sw=4))
    if slug == "pistol":
        p += [circle(150, 30, 26, fill=GOLD, stroke=INK, sw=6), circle(150, 30, 14, stroke=GOLD_DARK, sw=4),
              poly([(bx - 6, 58), (bx + 10, 79), (bx - 6, 100)], fill=GOLD_LIGHT, stroke=INK, sw=5)]
    p += [rect(76, 60, 120, 10, 5, fill=accent), circle(84, 86, 7, fill=accent, stroke=INK, sw=3)]
    if on:  # lit: glowing accent and hot muzzle
        p += [circle(bx + 2, 79, 22, fill=GOLD_LIGHT, opacity=0.8), circle(bx + 2, 79, 12, fill=WHITE),
              rect(76, 60, 120, 10, 5, fill=WHITE, opacity=0.7)]
    return p


def _muzzle(frame, colour):
    s = [0.7, 1.0, 0.6][frame]
    cx, base = 60, 150
    pts = [(cx, base - 140 * s), (cx + 22 * s, base - 60 * s), (cx + 52 * s, base - 80 * s),
           (cx + 28 * s, base - 20 * s), (cx, base), (cx - 28 * s, base - 20 * s),
           (cx - 52 * s, base - 80 * s), (cx - 22 * s, base - 60 * s)]
    inner = [(x * 0.6 + cx * 0.4, y * 0.6 + base * 0.4) for x, y in pts]
    return [poly(pts, fill=colour, stroke=INK, sw=5, opacity=1 if frame < 2 else 0.7),
            poly(inner, fill=WHITE, opacity=0.9)]


def build(cat):
    held = "translate(0 220) rotate(-90) scale(0.6) translate(0 -10)"
    for slug, (what, body, accent) in GUNS.items():
        cat.add("guns", f"gun_{slug}_ui", 360, 200, side_view(slug), f"{what} (menus, carousel, icon)",
                "muzzle right; pivot centre; black it out (colour mod 0) while locked")
        cat.add("guns", f"gun_{slug}_icon", 200, 200,
                [rect(6, 6, 188, 188, 40, fill=NAVY_LIGHT, stroke=INK),
                 g(side_view(slug), transform="translate(100 100) scale(0.5) translate(-180 -100)")],
                f"{what}: square menu icon")
        for on in (False, True):
            cat.add("guns", f"gun_{slug}" + ("_on" if on else ""), 100, 220,
                    [g(side_view(slug, on), transform=held)],
                    f"{what}, held in the match" + (" while firing (WeaponOn)" if on else " (WeaponOff)"),
                    "muzzle up; grip pivot (50, 176)")
        cat.compose(f"dash_with_{slug}", 320, 400, ["char_dash_idle_0", f"gun_{slug}@76,-10*0.9"])
    for f in range(3):
        cat.add("fx", f"fx_muzzle_flash_{f}", 120, 160, _muzzle(f, GOLD), f"Muzzle flash frame {f}",
                "pivot bottom centre at the muzzle; 20 fps")
    cat.compose("kripp_shooting_submachine", 320, 400, ["char_kripp_shooting", "gun_submachine_on@76,-22*0.9",
                                                        "fx_muzzle_flash_1@60,-160*0.6"])
    cat.compose("trix_victory_poison", 320, 400, ["char_trix_victory", "gun_poison@76,-60*0.9"])
