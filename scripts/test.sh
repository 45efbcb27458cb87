#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# One code style: the tree must match .clang-format.
bash scripts/check-format.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
# A run that finds no tests, or a test that hangs, fails CI rather than passing it.
ctest --test-dir build --output-on-failure --no-tests=error --timeout 300 -j"$(nproc)"
