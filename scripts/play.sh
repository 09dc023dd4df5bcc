#!/usr/bin/env bash
# play.sh -- sets up a fresh machine, builds the game and starts it.
# With a display it opens the window; without one it plays a headless demo and
# says where its screenshots went.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

game=build/release/app/bounce-bastion
demo=build/release/tools/engine-demo/engine-demo
if [ -x "$game" ]; then
  bin=$game
elif [ -x "$demo" ]; then
  echo "play: the game is not built yet; running the engine's demo scene instead"
  bin=$demo
else
  echo "play: nothing to run yet (no game or engine demo target)" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
shots=${BB_SCREENSHOT_DIR:-$PWD/build/screenshots}
mkdir -p "$shots"
echo "play: no display found; playing the headless demo"
exec "$bin" --headless --demo --screenshot-dir "$shots" "$@"
