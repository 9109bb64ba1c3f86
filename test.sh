#!/usr/bin/env bash
# Builds Kavren and runs every test: first the sanitizer build with the whole
# application, then the Qt-free core on its own.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-deps.sh
# The window-manager test runs the windows under openbox on a virtual X
# server of its own, driven through xdotool and read back with xprop.
kavren_ensure_deps xvfb openbox x11-utils xdotool

echo "== layers: no Qt outside the qt/ folders"
scripts/check-layers.sh

# Builds and tests use every core this process may run on.
jobs=$(nproc)

echo "== asan: build and test everything"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== core: build and test without Qt"
cmake --preset core
cmake --build --preset core -j "$jobs"
ctest --preset core -j "$jobs"

echo "All tests passed."
