#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Fizzpaw Land.
# Idempotent: when every package is already present it prints nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev libxext-dev
  libsqlite3-dev zlib1g-dev libtinyxml2-dev nlohmann-json3-dev libcli11-dev
  libcairo2-dev libsndfile1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless
  fonts-dejavu-core fonts-comic-neue fonts-dosis fonts-leckerli-one fonts-lobster
  xvfb xauth xdotool
  clang-format
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
