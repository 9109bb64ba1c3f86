#!/usr/bin/env bash
# Builds Kavren and starts it with the device emulator as its device: the
# connect dialog offers the emulator's port, so a new user connects and
# records without hardware. Arguments go to the emulator after "--", e.g.
#   ./run.sh -- --cadence 100 --weight 80
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-deps.sh
# The gait video window plays QuickTime movies through GStreamer's demuxers and decoders.
kavren_ensure_deps gstreamer1.0-plugins-good gstreamer1.0-libav

cmake --preset release
cmake --build --preset release -j "$(nproc)"

# Kavren's own arguments, then the emulator's after "--".
kavren_args=()
emulator_args=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    shift
    emulator_args=("$@")
    break
  fi
  kavren_args+=("$1")
  shift
done

emulator=build/release/tools/kavren-emulator/kavren-emulator
if [ -x "$emulator" ]; then
  log=$(mktemp -t kavren-emulator.XXXXXX)
  "$emulator" "${emulator_args[@]}" >"$log" 2>&1 </dev/null &
  emu_pid=$!
  trap 'kill "$emu_pid" 2>/dev/null || true; rm -f "$log"' EXIT
  for _ in $(seq 50); do
    [ -s "$log" ] && break
    sleep 0.1
  done
  pty=$(head -n 1 "$log")
  echo "Device emulator on $pty: choose it in Control > Make Bluetooth Connection..."
  # Quitting Kavren ends this script, and the trap stops the emulator.
  KAVREN_PORTS="$pty" build/release/kavren "${kavren_args[@]}"
else
  build/release/kavren "${kavren_args[@]}"
fi
