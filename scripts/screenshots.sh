#!/bin/bash
# Regenerates the README's screenshots in docs/ from one seeded session with
# a fixed clock step: the main menu, the outer ring, the Kruvo pizza kitchen,
# the sauna seen from its washing place, the ZAP burger counter, and the
# hall's desks and big screen seen from the east walkway.
#
#   scripts/screenshots.sh [BUILD_DIR]
#
# BUILD_DIR (default build) holds a built game in run/: noxa and noxa.dat.
# Without a display it runs itself under Xvfb. The player walks between the
# places in a 160 x 128 window, which the software renderer draws quickly,
# and the window grows to SHOT_W x SHOT_H only for the pictures.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$ROOT/scripts/screenshots.sh" "$BUILD"
fi
for f in noxa noxa.dat; do
  [ -e "$BUILD/run/$f" ] || { echo "screenshots: no $BUILD/run/$f (build the game first)"; exit 1; }
done

SHOT_W=800
SHOT_H=640
WORK=$(mktemp -d /tmp/noxa_shots_XXXXXX)
trap 'rm -rf "$WORK"' EXIT
ln -s "$BUILD/run/noxa.dat" "$WORK/noxa.dat"

# One line per frame from the game's third frame on: "walk X Z" walks there
# (later frames wait for it), "shot NAME" grows the window, saves
# shot_NAME.png and shrinks the window again, "turn DX DY" moves the
# pointer DX, DY pixels off the small window's centre (0.005 radians a
# pixel), anything else is a script command as it stands.
ROUTE="
walk -900 -420
walk -700 -560
walk -560 -640
shot ring
walk -350 -640
walk -350 -600
walk -350 -540
shot kruvo
walk -350 -600
walk -470 -560
walk -495 -495
walk -505 -475
walk -515 -475
walk -560 -475
walk -630 -475
walk -640 -430
walk -650 -400
walk -655 -380
turn 0 30
turn -76 0
turn -76 0
turn -76 0
turn -76 0
turn -76 0
shot sauna
turn 0 -30
walk -650 -400
walk -640 -430
walk -630 -475
walk -560 -475
walk -515 -475
walk -505 -475
walk -495 -495
walk -470 -560
walk -350 -600
walk -350 -640
walk -560 -640
walk -700 -560
walk -900 -420
walk -900 -145
walk -770 -145
shot burger
walk -820 -300
walk -760 -360
walk -760 -295
walk -700 -295
walk -420 -295
walk -380 -250
walk -360 -240
walk -300 -180
walk -240 -180
walk 60 -180
walk 110 -230
walk 150 -205
turn 150 0
turn 150 0
turn 150 0
shot hall
"

# The menu at the pictures' size: Escape skips its intro at frame 165, and
# "Play" hangs 150 pixels left of the window's right edge, 475 above its
# bottom; the click starts the game at frame 187.
script="seed 11
step 50
0 resize $SHOT_W $SHOT_H
165 key escape
185 shot shot_menu.png
186 move $((SHOT_W - 150)) $((SHOT_H - 475))
187 click 1
188 resize 160 128
188 move 80 64
189 key l"
f=190
shots=menu
while read -r cmd a b; do
  [ -z "$cmd" ] && continue
  case "$cmd" in
    walk) script="$script
$f walk $a $b" ;;
    turn) script="$script
$f move $((80 + a)) $((64 + b))
$((f + 1)) move 80 64"
      f=$((f + 1)) ;;
    shot) script="$script
$f resize $SHOT_W $SHOT_H
$((f + 1)) move $((SHOT_W / 2)) $((SHOT_H / 2))
$((f + 2)) shot shot_$a.png
$((f + 3)) resize 160 128
$((f + 3)) move 80 64"
      shots="$shots $a"
      f=$((f + 3)) ;;
    *) script="$script
$f $cmd $a $b" ;;
  esac
  f=$((f + 1))
done <<< "$ROUTE"
script="$script
$f end"
printf '%s\n' "$script" > "$WORK/script.txt"

cd "$WORK"
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if ! NOXA_SCRIPT="$WORK/script.txt" "$BUILD/run/noxa" -window > out.txt 2> err.txt; then
  tail -n 20 out.txt err.txt
  echo "screenshots: the session failed"
  exit 1
fi
if grep -q '^walk: .* stuck ' out.txt; then
  grep '^walk: .* stuck ' out.txt
  echo "screenshots: a walk got stuck"
  exit 1
fi
for s in $shots; do
  [ -f "shot_$s.png" ] || { echo "screenshots: no shot_$s.png"; exit 1; }
  cp "shot_$s.png" "$ROOT/docs/"
  echo "docs/shot_$s.png $(stat -c %s "shot_$s.png") bytes"
done
grep '^timedemo:' out.txt
