#!/usr/bin/env bash
# install-deps.sh -- installs every Debian package the project needs, only when missing.
# Idempotent: a second run installs nothing. Runs as root, or through sudo otherwise.
set -euo pipefail

PACKAGES=(
  # toolchain and build
  g++ cmake ninja-build pkg-config clang-format
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # engine libraries
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcli11-dev
  libfontconfig-dev fonts-dejavu-core libsqlite3-dev
  # windowed smoke test without a display
  xvfb xauth xdotool imagemagick
  # save-format interop peer (tests only)
  mono-devel
  # second compiler and the fuzzers
  clang-14 libclang-rt-14-dev
  # online server: state in Redis, HTTP, signing
  redis-server redis-tools libhiredis-dev libboost-dev libcpp-httplib-dev libssl-dev
  # game client of the online server
  libcurl4-openssl-dev
  # desktop reminders over the session bus
  libnotify-dev libnotify-bin dbus
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
