#!/usr/bin/env python3
"""gen_art.py -- writes every SVG of assets/art, the art README and the preview composites.

    python3 tools/art-gen/gen_art.py            # from the repository root

The output is deterministic, so regenerating without changes leaves git clean.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from catalogue import Catalogue  # noqa: E402
import board  # noqa: E402
import characters  # noqa: E402
import effects  # noqa: E402
import guns  # noqa: E402
import logo  # noqa: E402
import mock  # noqa: E402
import pieces  # noqa: E402
import ui  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "assets", "art")
COMPOSITES = os.path.join(ROOT, "tools", "art-preview", "composites.txt")

MODULES = [pieces, effects, board, characters, guns, ui, logo, mock]


README_HEAD = """# Art catalogue

Every SVG here is written by `tools/art-gen/gen_art.py` (run it from the repository root:
`python3 tools/art-gen/gen_art.py`); edit the generator, not the files. This README and
`tools/art-preview/composites.txt` are written by it too.

Look at the art with the contact sheet tool (sheets of the committed art are in `docs/art/`):

    cmake --build --preset release --target art-preview
    ./tools/art-preview/make_sheets.sh            # rewrites docs/art/*.png
    ./build/release/tools/art-preview/art-preview --composites tools/art-preview/composites.txt \\
        --only piece_normal -o /tmp/sheet.png     # any subset, any size

`python3 tools/art-gen/check_names.py` lists sprite and sound names used by `assets/data` that
no file here provides. An animated or layered sprite is named by its prefix: `fx_burst` is
`fx_burst_0` ... `fx_burst_3`; `char_dash` is the `char_dash_<state>` frames; a piece
template `piece_normal_1` is the tinted body `piece_normal_1` plus its faces
`piece_normal_1_face_<state>`.

## Style

- One flat style: bold rounded shapes, a soft bright palette, one dark ink outline
  (`#2b2640`, 8 px at reference size, 5 px on small sprites), a darker lower lip for volume and
  a few white highlights. No text glyphs: the engine draws every text with DejaVu Sans.
- Sizes are reference pixels of the 1440 x 2960 portrait screen; each SVG's width/height is its
  intended size. One board cell is 220 x 220; the board is 6 x 220 between two 60 px side walls.
- Pieces are layered: the body (`piece_<kind>_<variant>`) is white and light grey so the game tints it
  with the colour cycle (multiply); the face (`piece_<kind>_<variant>_face_<state>`) is drawn on top untinted and
  carries the dark plate where the HP number goes. Graphic variants 1-3 are the templates the game
  cycles through every few stages. Faces exist for the animator states "Idle", "Hit", "Laugh".
- Characters: one file per animation frame, all 320 x 400, feet at (160, 388); the gun sprite is
  placed with its grip pivot (50, 176) on the hand anchor listed per frame.
- Renderer limits (SDL2_image / nanosvg): no `<text>`, `<use>`, filters, masks or clip paths;
  gradients in `userSpaceOnUse`, defined before use. `tests/tools/assets` checks these.

"""


def write_readme(cat, total):
    groups = {}
    for s in cat.sprites:
        groups.setdefault(s.group, []).append(s)
    lines = [README_HEAD, f"{len(cat.sprites)} sprites, {total // 1024} KiB of SVG in all.\n"]
    for group, sprites in groups.items():
        lines.append(f"\n## {group.capitalize()}\n\n| asset | what | size | pivot / notes |\n|---|---|---|---|")
        for s in sprites:
            lines.append(f"| `{s.name}` | {s.what} | {int(s.width)} x {int(s.height)} | {s.notes} |")
    with open(os.path.join(ART, "README.md"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    cat = Catalogue()
    for m in MODULES:
        m.build(cat)
    os.makedirs(ART, exist_ok=True)
    keep = {s.name + ".svg" for s in cat.sprites}
    for f in os.listdir(ART):
        if f.endswith(".svg") and f not in keep:
            os.remove(os.path.join(ART, f))
    total = 0
    for s in cat.sprites:
        with open(os.path.join(ART, s.name + ".svg"), "w", encoding="utf-8") as out:
            out.write(s.svg)
        total += len(s.svg.encode())
    with open(COMPOSITES, "w", encoding="utf-8") as out:
        out.write("# Stacked previews for art-preview --composites (written by tools/art-gen).\n")
        out.write("\n".join(cat.composites) + "\n")
    write_readme(cat, total)
    print(f"gen_art: {len(cat.sprites)} sprites, {total} bytes of SVG, "
          f"{len(cat.composites)} composites")


if __name__ == "__main__":
    main()
