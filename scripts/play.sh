#!/usr/bin/env bash
# play.sh -- sets up a fresh machine, builds the game and starts it.
# With a display it opens the window; without one it plays a headless demo and
# says where its screenshots went.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

bin=build/release/app/bounce-bastion
if [ ! -x "$bin" ]; then
  echo "play: the build did not produce $bin" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
shots=${BB_SCREENSHOT_DIR:-$PWD/build/screenshots}
mkdir -p "$shots"
echo "play: no display found; playing the headless demo"
exec "$bin" --headless --demo --screenshot-dir "$shots" "$@"
