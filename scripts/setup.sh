#!/bin/bash
# Installs the Debian packages that building, playing and testing noxa need.
# Packages already present are skipped; needs root (or sudo) only when
# something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl1.2-dev libgl1-mesa-dev libglu1-mesa-dev libglew-dev libpng-dev
  libogg-dev libvorbis-dev libtheora-dev libfreetype-dev fonts-dejavu-core
  libgl1-mesa-dri xvfb xauth xdotool libgtest-dev espeak-ng time
  clang libclang-rt-dev lintian appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all build packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" != 0 ]; then
  SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
