#!/bin/sh
# make_sheets.sh -- regenerates the contact sheets under docs/art (run from the repository root
# after building the art-preview target).
set -e
tool=./build/release/tools/art-preview/art-preview
comp=tools/art-preview/composites.txt
out=docs/art
mkdir -p "$out"
"$tool" --title "Pieces, overlays and statuses" --only piece_ enemy_ status_ -o "$out/sheet_pieces.png" --cell 150 --columns 10
"$tool" --title "Characters and guns" --only char_ portrait_ gun_ -o "$out/sheet_characters_guns.png" --cell 150 --columns 10
"$tool" --title "Bullets, aiming, effects, backups, board" \
    --only bullet_ aim_ fx_ backup_ board_ wall_ next_ menu_ -o "$out/sheet_gameplay.png" --cell 150 --columns 10
"$tool" --title "HUD and menus" --only icon_ button_ panel hud_ badge_ upgrade_ progress_ wave_ wheel daily_ \
    toggle_ leaderboard_ advert_ logo_ -o "$out/sheet_ui.png" --cell 130 --columns 12
"$tool" --title "Composites (tinted pieces, held guns)" --composites "$comp" --composites-only \
    -o "$out/sheet_composites.png" --cell 170 --columns 9
"$tool" --title "Screen mocks" --composites "$comp" --composites-only --only _mock \
    -o "$out/screen_mocks.png" --cell 900 --columns 2
