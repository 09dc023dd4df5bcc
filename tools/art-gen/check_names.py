#!/usr/bin/env python3
"""check_names.py -- lists the sprite and sound names the designer data uses that no asset
file provides. A name is provided by `<name>.svg` / `<name>.wav`, or by animation frames
(`<name>_0.svg` ...) or layered parts (`<name>_idle_0.svg`, `<name>_face_idle.svg`) that start
with it.

    python3 tools/art-gen/check_names.py     # from the repository root; exit 1 when some miss
"""

import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "assets", "data")

# Keys whose values name art or sound assets (templates are built from the sprites they name).
ASSET_KEYS = {
    "sprite", "glowSprite", "icon", "characterSprite", "powerSprite", "inGameSpriteOn", "inGameSpriteOff",
    "indicatorTexture", "gameBackground", "menuBackground", "uiTemplate", "ingameTemplate", "weaponTemplate",
    "muzzleVfx", "templates", "explosionTemplates", "clips", "Icon", "RewardCurrencyIcon", "CostCurrencyIcon",
    "RocketTemplate", "BomberTemplate", "BombExplosionTemplate", "FreezeTemplate", "FreezeBossTemplate",
    "FreezeBreeze", "MineTemplate", "LasersTemplate", "BlobProjectileTemplate", "BlobTemplate",
    "PoisonGfxTemplate", "musicTrack", "music",
}


def walk(node, key, out):
    if isinstance(node, dict):
        for k, v in node.items():
            walk(v, k, out)
    elif isinstance(node, list):
        for v in node:
            walk(v, key, out)
    elif isinstance(node, str) and key in ASSET_KEYS and node:
        out.add((key, node))


def main():
    names = set()
    if not os.path.isdir(DATA):
        print("check_names: no assets/data yet")
        return 0
    for f in sorted(os.listdir(DATA)):
        if f.endswith(".json"):
            with open(os.path.join(DATA, f), encoding="utf-8") as fh:
                walk(json.load(fh), None, names)
    files = set()
    for sub in ("art", "audio"):
        d = os.path.join(ROOT, "assets", sub)
        if os.path.isdir(d):
            files |= {os.path.splitext(f)[0] for f in os.listdir(d) if f.endswith((".svg", ".wav"))}
    missing = sorted((k, v) for k, v in names
                     if v not in files and not any(f.startswith(v + "_") for f in files))
    for k, v in missing:
        print(f"missing {v} ({k})")
    print(f"check_names: {len(names)} names referenced, {len(missing)} without an asset")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
