#!/usr/bin/env bash
# Builds Kavren and starts it with the device emulator as its device.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-deps.sh
kavren_ensure_deps

cmake --preset release
cmake --build --preset release -j "$(nproc)"

if [ ! -x build/release/kavren ]; then
  cat <<'MSG'
Kavren's windows are not built yet: so far the project holds its core (trial
record, record files, alignment models), its device link and their tests.
Run ./test.sh to build and check them. Meanwhile you can try:
  build/release/tools/kavren-emulator/kavren-emulator --help
  build/release/tools/kavren-inspect/kavren-inspect tests/fixtures/records/*.KVB
This script will start the application, with the device emulator as its
device, once the application lands.
MSG
  exit 0
fi

emulator=build/release/tools/kavren-emulator/kavren-emulator
if [ -x "$emulator" ]; then
  log=$(mktemp -t kavren-emulator.XXXXXX)
  "$emulator" >"$log" 2>&1 &
  emu_pid=$!
  trap 'kill "$emu_pid" 2>/dev/null || true; rm -f "$log"' EXIT
  for _ in $(seq 50); do
    [ -s "$log" ] && break
    sleep 0.1
  done
  pty=$(head -n 1 "$log")
  echo "Device emulator on $pty"
  KAVREN_PORTS="$pty" build/release/kavren "$@"
else
  build/release/kavren "$@"
fi
