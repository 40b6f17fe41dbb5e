#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and test, if any are missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-noto-cjk fonttools
  clang-format
)
# The desktop checks (a real window under a virtual X server, sent clicks) want these too;
# the build and CI do not.
if [ "${VESPERTOP_DESKTOP_CHECKS:-0}" = 1 ]; then
  packages+=(xvfb xdotool)
fi
# The fuzz targets (tools/fuzz.sh) are built with clang and its libFuzzer runtime; the build and
# CI's tests do not need them: tools/install-deps.sh fuzz
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Please install as root: apt-get install ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
