#!/usr/bin/env bash
# Takes the README's screenshot: the real program under a private Xvfb, holding a few pictures
# pasted the way a user does (xclip offers an image, Tab moves the selection, Ctrl+V pastes).
# Needs a build in build/ and the test packages (xvfb, xclip, xdotool, imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf -- "$work"
}
trap cleanup EXIT

Xvfb :91 -screen 0 1280x1024x24 -nolisten tcp &
pids+=($!)
export DISPLAY=:91
sleep 1
mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb build/vistrel &
pids+=($!)
for _ in $(seq 50); do
  window=$(xdotool search --onlyvisible --name '^Vistrel$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
xdotool windowmove --sync "$window" 0 0
xdotool windowfocus --sync "$window"

convert -size 640x420 gradient:'#ffb347-#6a3093' "$work/1.png"
convert -size 500x500 -seed 7 plasma:fractal "$work/2.png"
convert -size 480x640 radial-gradient:'#a8e063-#2c5364' "$work/3.png"
convert -size 600x400 pattern:checkerboard -fill '#2b6cb0' -colorize 40 "$work/4.png"
# The first Clip selected at start-up is Clip 1; Tab moves on to the next.
for picture in 1 2 3 4; do
  xclip -selection clipboard -t image/png -i "$work/$picture.png"
  sleep 0.3
  xdotool key ctrl+v
  sleep 0.3
  xdotool key Tab
done
sleep 0.5
import -window "$window" "$out"
echo "wrote $out"
