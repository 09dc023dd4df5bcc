"""svg.py -- tiny SVG writer and the palette shared by every Bounce Bastion sprite.

The renderer is SDL2_image's nanosvg: no <text>, <use>, filters, masks or clip paths; gradients
only in userSpaceOnUse or percent units and defined before use. Everything here stays inside
that subset.
"""

# ---------------------------------------------------------------------------------------------
# Palette: soft, bright colours with one dark ink for every outline.
INK = "#2b2640"
WHITE = "#ffffff"
SHADE = "#d3cfe2"      # lower lip of tintable bodies; multiplies to a darker tint
SHADE2 = "#b9b4cc"     # deeper detail on tintable bodies
PALE = "#f1eff8"
GOLD = "#ffc93c"
GOLD_DARK = "#e8931c"
GOLD_LIGHT = "#fff0a6"
ORB = "#8b6cff"
ORB_DARK = "#5a43d6"
ORB_LIGHT = "#d9ccff"
CYAN = "#5fdcff"
CYAN_DARK = "#2aa4d8"
ICE = "#c9f3ff"
GREEN = "#72d66b"
GREEN_DARK = "#3aa257"
LIME = "#b4f05a"
RED = "#ff6161"
RED_DARK = "#d13a4e"
ORANGE = "#ff9b45"
ORANGE_DARK = "#e06a22"
BLUE = "#5a9dff"
BLUE_DARK = "#3468d6"
PURPLE = "#a06bff"
PURPLE_DARK = "#7040d0"
PINK = "#ff7ac6"
NAVY = "#2a3156"
NAVY_LIGHT = "#3a4474"
STEEL = "#9aa3bd"
STEEL_DARK = "#6c7592"
STEEL_LIGHT = "#d5dbea"
WOOD = "#d8934f"
WOOD_DARK = "#a8652c"
BRICK = "#e7b28a"
BRICK_DARK = "#b97b57"
GREY = "#a9a6b8"
GREY_DARK = "#777389"

# Outline widths in reference pixels: one for sprites of tile size and up, one for small ones.
OUTLINE = 8
OUTLINE_SMALL = 5

# The designers' EnemyColorCycle, used only for previews.
TINT_SAMPLES = ["5bc0eb", "9bc53d", "fde74c", "fa7921", "e55934", "b56ddc", "3ddc97", "f7567c"]


def n(v):
    """Compact number: at most one decimal, no trailing zeros."""
    r = round(float(v), 1)
    return str(int(r)) if r == int(r) else str(r)


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = n(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


def style(fill=None, stroke=None, sw=None, opacity=None, join="round", cap="round", **kw):
    d = dict(fill=fill if fill is not None else "none")
    if stroke:
        d.update(stroke=stroke, stroke_width=n(sw if sw is not None else OUTLINE),
                 stroke_linejoin=join, stroke_linecap=cap)
    if opacity is not None:
        d["opacity"] = n(opacity) if opacity >= 0.1 else f"{opacity:.2f}"
    d.update(kw)
    return d


def rect(x, y, w, h, rx=0, **st):
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"' + \
        (f' rx="{n(rx)}"' if rx else "") + f" {_attrs(style(**st))}/>"


def circle(cx, cy, r, **st):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" {_attrs(style(**st))}/>'


def ellipse(cx, cy, rx, ry, **st):
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" {_attrs(style(**st))}/>'


def path(d, **st):
    return f'<path d="{d}" {_attrs(style(**st))}/>'


def poly(points, **st):
    pts = " ".join(f"{n(x)},{n(y)}" for x, y in points)
    return f'<polygon points="{pts}" {_attrs(style(**st))}/>'


def line(x1, y1, x2, y2, **st):
    return f'<line x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}" {_attrs(style(**st))}/>'


def polyline(points, **st):
    pts = " ".join(f"{n(x)},{n(y)}" for x, y in points)
    return f'<polyline points="{pts}" {_attrs(style(**st))}/>'


def g(children, transform=None, opacity=None):
    t = f' transform="{transform}"' if transform else ""
    o = f' opacity="{n(opacity)}"' if opacity is not None else ""
    return f"<g{t}{o}>" + "".join(children) + "</g>"


def radial(id_, cx, cy, r, stops):
    """Radial gradient in user space. stops: [(offset 0..100, colour, opacity)]."""
    s = "".join(f'<stop offset="{n(o)}%" stop-color="{c}" stop-opacity="{n(a)}"/>'
                for o, c, a in stops)
    return (f'<radialGradient id="{id_}" gradientUnits="userSpaceOnUse" cx="{n(cx)}" cy="{n(cy)}" '
            f'r="{n(r)}">{s}</radialGradient>')


def linear(id_, x1, y1, x2, y2, stops):
    """Linear gradient in user space."""
    s = "".join(f'<stop offset="{n(o)}%" stop-color="{c}" stop-opacity="{n(a)}"/>'
                for o, c, a in stops)
    return (f'<linearGradient id="{id_}" gradientUnits="userSpaceOnUse" x1="{n(x1)}" y1="{n(y1)}" '
            f'x2="{n(x2)}" y2="{n(y2)}">{s}</linearGradient>')


def document(w, h, body, defs=()):
    d = "<defs>" + "".join(defs) + "</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(w)}" height="{n(h)}" '
            f'viewBox="0 0 {n(w)} {n(h)}">{d}{"".join(body)}</svg>\n')


def rounded_lip(x, y, w, h, rx, top, lip, sw=OUTLINE, stroke=INK):
    """A rounded block with a darker lower lip and one outline: the game's basic volume."""
    return [rect(x, y, w, h, rx, fill=lip),
            rect(x, y, w, h - max(10, h * 0.09), rx, fill=top),
            rect(x, y, w, h, rx, stroke=stroke, sw=sw)]


def star_points(cx, cy, r_out, r_in, count=5, rot=-90):
    import math
    pts = []
    for i in range(count * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / count)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
