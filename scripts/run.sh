#!/usr/bin/env bash
# Installs the dependencies, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target fizzpaw-land
exec ./build/game/app/fizzpaw-land "$@"
