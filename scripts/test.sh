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

# The same tests and a monkey run over the levels, built with AddressSanitizer and UBSan:
# any finding fails CI (FIZZ_CI_SANITIZE=0 skips this pass). The GL driver's own leaks
# are suppressed by tests/support/lsan.supp. -O1 -g1 halves the checked build's compile time
# (stack traces keep their lines).
if [ "${FIZZ_CI_SANITIZE:-1}" != 0 ]; then
  cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" -DFIZZ_SANITIZE=address,undefined,float-cast-overflow \
    -DFIZZ_BUILD_BENCH=OFF -DFIZZ_BUILD_ANDROID_HOST=OFF
  cmake --build build-san -j"$(nproc)"
  export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir build-san --output-on-failure --no-tests=error --timeout 300 -j"$(nproc)"
  bash scripts/monkey.sh build-san/game/app/fizzpaw-land 1800
fi
