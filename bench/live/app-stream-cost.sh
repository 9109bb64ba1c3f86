#!/usr/bin/env bash
# What the application costs while it streams, measured on the program itself:
# the release build of Kavren under Xvfb (a 1920 x 1080 screen of its own),
# connected through its Connect command to the device emulator at 150 samples
# a second, its live window open on the walking page. After the stream has
# settled, `perf stat` counts the application's CPU time (task-clock) over a
# fixed span; the share of one core is that time over the span.
#
#   bench/live/app-stream-cost.sh [seconds=60] [build folder=build/release] [screen shot.png]
#
# With a third argument, the screen as it stands after the span is saved
# there (ImageMagick's import). Needs Xvfb, xdotool and perf (apt-get install
# xvfb xdotool linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=${2:-build/release}
shot=${3:-}
settle=10

work=$(mktemp -d -t kavren-stream-cost.XXXXXX)
pids=()
# The application first, then the emulator, then the display under them.
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"

"$build/tools/kavren-emulator/kavren-emulator" >"$work/emulator.out" 2>"$work/emulator.log" </dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/emulator.out" ] && break; sleep 0.1; done
pty=$(head -n 1 "$work/emulator.out")

# Preferences that name the emulator's port and the fastest rate.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Kavren"
printf 'Metric#0\nPortname#%s\nSampleRate#7\n' "$pty" >"$XDG_CONFIG_HOME/Kavren/Kavren Prefs"

KAVREN_PORTS="$pty" "$build/kavren" >"$work/kavren.log" 2>&1 &
app=$!
pids+=("$app")

# Connect as a person would: a key on the splash, Ctrl+B on the control
# panel, Return on the connect dialog (its port is the saved one), and Return
# on the word that the preferences were updated.
# The first visible window of the application whose title matches $1.
window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app" --name . 2>/dev/null); do
    if xdotool getwindowname "$w" | grep -q -E "$1"; then
      echo "$w"
      return
    fi
  done
}
waitFor() {
  for _ in $(seq 150); do
    [ -n "$(window "$1")" ] && return 0
    sleep 0.1
  done
  echo "no window \"$1\""
  exit 1
}
waitFor 'About Kavren'
xdotool windowfocus --sync "$(window 'About Kavren')" key space
waitFor 'Control Panel'
sleep 1
xdotool windowfocus --sync "$(window 'Control Panel')" key ctrl+b
waitFor 'Bluetooth Connection'
sleep 1
xdotool windowfocus --sync "$(window 'Bluetooth Connection')" key Return
for _ in $(seq 300); do
  [ -n "$(window 'Live Kavren')" ] && break
  box=$(window '^Kavren$')
  [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return
  sleep 0.1
done
live=$(window 'Live Kavren')
[ -n "$live" ] || { echo "no live window: the stream did not start"; exit 1; }
sleep "$settle"
echo "live window $(xdotool getwindowgeometry "$live" | tr '\n' ' ')"

perf stat -x, -e task-clock -p "$app" -o "$work/perf.csv" -- sleep "$seconds"
ms=$(awk -F, '/task-clock/ { print $1 }' "$work/perf.csv")
awk -v ms="$ms" -v s="$seconds" 'BEGIN { printf "Kavren streaming, %d s: CPU %.0f ms, %.2f ms per second, %.2f %% of a core\n", s, ms, ms / s, ms / s / 10 }'
if [ -n "$shot" ]; then
  import -window root "$shot"
fi
