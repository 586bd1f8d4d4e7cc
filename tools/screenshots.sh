#!/usr/bin/env bash
# Takes the README's screenshots from the real program on a private X server:
# docs/night-elves.png and docs/undead.png, with a few items in the slots.
# Needs ImageMagick's import (installed when missing) besides what setup installs.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --tests >/dev/null
if ! command -v import >/dev/null; then
    sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends imagemagick
fi

exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r number <&3
export DISPLAY=":$number"
build/vantrel &
program=$!
trap 'kill $program $xvfb 2>/dev/null || true' EXIT

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Vantrel 0.5 Beta$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
eval "$(xdotool getwindowgeometry --shell "$window")"
# Client area coordinates to screen coordinates: the client area is the
# bottom 346 rows of the window.
client_x=$X
client_y=$((Y + HEIGHT - 346))
click() { xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1; sleep 0.2; }

# Fill four slots from the item picker, then close it.
click 534 252; click 192 40      # slot 1: a sword
click 574 252; click 576 72      # slot 2: a ring
click 534 291; click 704 104     # slot 3: a potion
click 573 329; click 384 104     # slot 6: a helm
click 787 14                     # close the picker
xdotool mousemove $((client_x + 400)) $((client_y + 100)); sleep 0.3

mkdir -p docs
import -window "$window" docs/night-elves.png
click 140 82                     # the faction box's arrow
xdotool key Down Return; sleep 0.5
xdotool mousemove $((client_x + 400)) $((client_y + 100)); sleep 0.3
import -window "$window" docs/undead.png
echo "docs/night-elves.png docs/undead.png"
