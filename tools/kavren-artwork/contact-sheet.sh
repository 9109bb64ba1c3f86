#!/usr/bin/env bash
# Renders every picture (as the application loads it) onto one contact sheet,
# and the shell's windows, to PNG files for a person to look at.
#   tools/kavren-artwork/contact-sheet.sh [BUILD_DIR] [OUT_DIR]
# BUILD_DIR defaults to build/asan, OUT_DIR to BUILD_DIR/snapshots.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/asan}
out=${2:-$build/snapshots}
cmake --build "$build" --target kavren-snapshots kavren_artwork_files
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" KAVREN_RESOURCES="$build/share/kavren" \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  "$build/tools/kavren-artwork/kavren-snapshots" "$out"
