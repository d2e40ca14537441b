#!/bin/bash
# The Windows program from a players' zip, played under wine with the real
# pack and held against the Linux program playing the same seeded script:
# the same "report:" lines, and screenshots of the menu and of the game
# within a small tolerance. Then the Windows-only paths: the fatal-error box
# and "stderr.txt" for a missing and a broken pack, "noxa.cfg" with Windows
# line ends, and settings writes that replace the old file or can not be
# made.
#
# Run by scripts/test_windows.sh inside a display, with:
#   NOXA_WINE        the wine command for the program (wine64 for win64)
#   NOXA_WIN_ZIP     the zip
#   NOXA_LINUX_RUN   the Linux build's run/ folder (noxa, noxa.dat)
#   NOXA_PNGSTAT     tests' noxa-pngstat
#   NOXA_WIN_CHECKS  the checks to run, by name (default all but BotLevel)
#   NOXA_E2E_KEEP    a folder to keep the screenshots and side-by-sides in
#   NOXA_WIN_TIMEOUT seconds one run of the program may take (default 900)
# Prints one line per check and "N passed, N failed"; exits 1 on a failure.
set -u

WINE=${NOXA_WINE:?}
ZIP=${NOXA_WIN_ZIP:?}
LINUX_RUN=${NOXA_LINUX_RUN:?}
PNGSTAT=${NOXA_PNGSTAT:?}
CHECKS=${NOXA_WIN_CHECKS:-"PlaysLikeLinux ZipContents ZipPlays RecordingReplays MissingPack BrokenPack CrlfSettings SettingsWrites"}

RUN_TIMEOUT=${NOXA_WIN_TIMEOUT:-900}

WORK=$(mktemp -d "/tmp/noxa win XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export NOXA_NO_MESSAGE_BOX=1
export SDL_AUDIODRIVER=dummy
# SDL picks its own video driver on Windows; the Linux runs name x11.
unset SDL_VIDEODRIVER
passed=0
failed=0
check_ok=1

problem() {
  echo "  $*"
  check_ok=0
}

. "$(dirname "$0")/../../scripts/wine_lib.sh"

# The zip's one folder, unpacked under a path with a space.
UNZIPPED="$WORK/un zipped"
mkdir -p "$UNZIPPED"
unzip -q "$ZIP" -d "$UNZIPPED" || { echo "can not unzip $ZIP"; exit 1; }
GAME_DIR=$(find "$UNZIPPED" -mindepth 1 -maxdepth 1 -type d | head -1)
EXE="$GAME_DIR/noxa.exe"

# run_windows DIR SCRIPT [ARGS...]: plays SCRIPT with the program copied into
# DIR; sets $code. Standard output and error are in DIR's "stdout.txt" and
# "stderr.txt", as SDL's entry glue writes them there.
run_windows() {
  local dir="$1" script="$2"
  shift 2
  [ -f "$dir/noxa.exe" ] || cp "$EXE" "$dir/noxa.exe"
  printf '%s\n' "$script" > "$dir.script.txt"
  (cd "$dir" && NOXA_SCRIPT="$(wine_path "$dir.script.txt")" timeout "$RUN_TIMEOUT" $WINE noxa.exe "$@" > "$dir.wine.txt" 2>&1)
  code=$?
}

# run_linux DIR SCRIPT [ARGS...]: the same with the Linux program; its output
# goes to the same two file names.
run_linux() {
  local dir="$1" script="$2"
  shift 2
  mkdir -p "$dir"
  ln -sf "$LINUX_RUN/noxa.dat" "$dir/noxa.dat"
  printf '%s\n' "$script" > "$dir.script.txt"
  (cd "$dir" && SDL_VIDEODRIVER=x11 NOXA_SCRIPT="$dir.script.txt" timeout 900 "$LINUX_RUN/noxa" "$@" \
    > stdout.txt 2> stderr.txt)
  code=$?
}

# The text of a file with Windows line ends made plain.
plain() {
  tr -d '\r' < "$1"
}

keep() {
  if [ -n "${NOXA_E2E_KEEP:-}" ]; then
    mkdir -p "$NOXA_E2E_KEEP" && cp "$@" "$NOXA_E2E_KEEP"/
  fi
}

# Differing pixels allowed between the Linux and the Windows screenshots:
# 0.2 % of the menu's 480 x 520 and of the game's 400 x 440.
MENU_PIXELS=500
GAME_PIXELS=350

# same_shot NAME LINUX_PNG WINDOWS_PNG MAX_PIXELS: the two screenshots have
# the same size and differ in at most MAX_PIXELS pixels (else the reason is
# added to $shot_problems).
same_shot() {
  local name="$1" a="$2" b="$3" most="$4" diff
  [ -f "$a" ] || { problem "no $name screenshot from Linux"; return; }
  [ -f "$b" ] || { problem "no $name screenshot from Windows"; return; }
  diff=$("$PNGSTAT" -diff "$a" "$b" "$WORK/$name-side-by-side.png") || { problem "can not compare $name"; return; }
  echo "  $name: $diff (differing pixels, largest channel difference)"
  keep "$WORK/$name-side-by-side.png"
  [ "${diff%% *}" -le "$most" ] || shot_problems="$shot_problems $name: ${diff%% *} pixels differ (at most $most)."
}

# The session: the settings screen and back (which writes "noxa.cfg"), the
# menu's picture, Play, the window made smaller (the textures must survive
# the new video mode), a walk with a turn and a tool key, reports along the
# way, the game's picture. The menu's items hang from the window's bottom
# right corner: in a 480 x 520 window "Settings" is at (330, 245), the
# settings screen's "Back to main menu" at (280, 345) and "Play" at (330, 45).
SESSION="step 50
0 resize 480 520
165 key escape
165 move 330 245
166 click 1
166 move 280 345
167 click 1
175 shot menu.png
176 move 330 45
177 click 1
178 resize 400 440
178 report
179 keydown w
180 move 250 200
195 keyup w
196 keydown a
205 keyup a
206 key 1
207 click 1
210 report
211 shot game.png
212 end"

# "report:" lines of a run, in order.
reports() {
  plain "$1" | grep '^report: '
}

check_PlaysLikeLinux() {
  run_linux "$WORK/linux" "seed 7
$SESSION" -window
  [ "$code" = 0 ] || problem "the Linux run ended with $code: $(tail -3 "$WORK/linux/stderr.txt")"
  # A fresh folder with only the program and the Linux build's pack.
  local dir="$WORK/fresh folder"
  mkdir -p "$dir"
  cp "$LINUX_RUN/noxa.dat" "$dir/"
  run_windows "$dir" "seed 7
$SESSION" -window
  [ "$code" = 0 ] || problem "noxa.exe ended with $code: $(plain "$dir/stderr.txt" 2> /dev/null | tail -3)"
  [ "$(plain "$dir/stdout.txt" | head -1)" = "NOXA version 152648_2013-07-30" ] ||
    problem "stdout.txt does not open with the banner"
  [ -s "$dir/stderr.txt" ] && problem "stderr.txt: $(plain "$dir/stderr.txt" | head -3)"
  local n
  n=$(reports "$dir/stdout.txt" | wc -l)
  [ "$n" = 2 ] || problem "$n report lines from Windows, expected 2"
  if [ "$(reports "$dir/stdout.txt")" != "$(reports "$WORK/linux/stdout.txt")" ]; then
    problem "the reports differ from Linux:"
    diff <(reports "$WORK/linux/stdout.txt") <(reports "$dir/stdout.txt") | sed 's/^/    /'
  fi
  # The settings screen's "Back to main menu" wrote the settings beside it.
  [ "$(plain "$dir/noxa.cfg" 2> /dev/null)" = "$(cat "$WORK/linux/noxa.cfg")" ] ||
    problem "noxa.cfg is '$(cat "$dir/noxa.cfg" 2> /dev/null)', on Linux '$(cat "$WORK/linux/noxa.cfg")'"
  # Both programs draw with the same Mesa from the same GL calls, so the
  # pictures match to the pixel but where a sine or a parsed number of the
  # Windows runtime differs from glibc's in its last bit and moves an edge.
  # The Linux reference itself varies under load (the desks' music state
  # comes from the real-time audio thread), so a reference run that differs
  # by more than that is taken again once.
  local attempt
  for attempt in 1 2; do
    shot_problems=""
    same_shot menu "$WORK/linux/menu.png" "$dir/menu.png" "$MENU_PIXELS"
    same_shot game "$WORK/linux/game.png" "$dir/game.png" "$GAME_PIXELS"
    [ -z "$shot_problems" ] && break
    if [ "$attempt" = 1 ]; then
      echo "  running the Linux reference again"
      rm -rf "$WORK/linux"
      run_linux "$WORK/linux" "seed 7
$SESSION" -window
    fi
  done
  [ -z "$shot_problems" ] || problem "$shot_problems"
  keep "$dir/menu.png" "$dir/game.png"
}

# The zip as a player unpacks it: the program with its resources, the
# Linux build's pack, the player's README and every licence.
check_ZipContents() {
  local f
  for f in noxa.exe noxa.dat README.txt LICENSE.txt THIRD-PARTY.txt SDL-NOTICE.txt \
    licenses/sources.txt licenses/sdl/copyright licenses/glew/copyright licenses/libpng/copyright \
    licenses/zlib/copyright licenses/libogg/copyright licenses/libvorbis/copyright licenses/libtheora/copyright \
    licenses/mingw-w64-common/copyright licenses/gcc-mingw-w64-base/copyright; do
    [ -s "$GAME_DIR/$f" ] || problem "the zip has no $f"
  done
  cmp -s "$GAME_DIR/noxa.dat" "$LINUX_RUN/noxa.dat" || problem "the zip's noxa.dat is not the Linux build's"
  grep -q $'\r$' "$GAME_DIR/README.txt" || problem "README.txt has no Windows line ends"
  grep -q "Permission is hereby granted" "$GAME_DIR/LICENSE.txt" || problem "LICENSE.txt is not the MIT licence"
  grep -q "libsdl1.2" "$GAME_DIR/licenses/sources.txt" || problem "sources.txt does not name SDL's source package"
  # The program's resources: the icon group SDL names its window's icon by
  # (type 14) and the version information (type 16) with its texts.
  local resources
  resources=$(${NOXA_OBJDUMP:-objdump} -p "$GAME_DIR/noxa.exe" 2> /dev/null | sed -n '/The .rsrc Resource Directory/,$p')
  echo "$resources" | grep -q "Entry: ID: 0x00000e," && echo "$resources" | grep -q ": SDL_APP," ||
    problem "noxa.exe has no icon named SDL_app"
  echo "$resources" | grep -q "Entry: ID: 0x000010," || problem "noxa.exe has no version information"
  strings -el "$GAME_DIR/noxa.exe" | grep -qF "Copyright (c) 2026 the noxa developers" ||
    problem "noxa.exe's version information has no copyright"
}

# The zip's program started from the zip's own folder (with a space in its
# path), seeded by NOXA_SEED instead of the script: the same game.
check_ZipPlays() {
  rm -f "$GAME_DIR/noxa.cfg"
  NOXA_SEED=7 run_windows "$GAME_DIR" "$SESSION" -window
  [ "$code" = 0 ] || problem "noxa.exe in the zip's folder ended with $code"
  if [ ! -f "$WORK/linux/stdout.txt" ]; then
    run_linux "$WORK/linux" "seed 7
$SESSION" -window
  fi
  [ "$(reports "$GAME_DIR/stdout.txt")" = "$(reports "$WORK/linux/stdout.txt")" ] ||
    problem "the reports from the zip's folder differ from Linux"
}

# A session recorded on Windows (a script played with NOXA_RECORD set) plays
# again on Linux to the same report: bug reports recorded by Windows players
# reach the developers whole.
check_RecordingReplays() {
  local dir="$WORK/record"
  mkdir -p "$dir"
  cp "$LINUX_RUN/noxa.dat" "$dir/"
  NOXA_RECORD=bug.txt run_windows "$dir" "seed 7
$SESSION" -window
  [ "$code" = 0 ] || problem "the recording run ended with $code"
  [ -s "$dir/bug.txt" ] || { problem "no recording"; return; }
  mkdir -p "$WORK/replay"
  cp "$dir/bug.txt" "$WORK/replay.txt"
  run_linux "$WORK/replay" "$(cat "$WORK/replay.txt")" -window
  [ "$code" = 0 ] || problem "the replay on Linux ended with $code: $(tail -3 "$WORK/replay/stderr.txt")"
  local recorded replayed
  recorded=$(reports "$dir/stdout.txt" | tail -1)
  replayed=$(reports "$WORK/replay/stdout.txt" | tail -1)
  [ -n "$recorded" ] && [ "$recorded" = "$replayed" ] ||
    problem "last report on Windows '$recorded', replayed on Linux '$replayed'"
}

# wait_for_box PID: the fatal error's message box comes up, titled "Error",
# and is answered with Return; waits for the program to end and sets $code.
wait_for_box() {
  local pid="$1" id=""
  for _ in $(seq 1 120); do
    id=$(xdotool search --name '^Error$' 2> /dev/null | head -1)
    [ -n "$id" ] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.5
  done
  if [ -n "$id" ]; then
    xdotool key --window "$id" Return 2> /dev/null
  else
    problem "no message box titled \"Error\""
  fi
  wait "$pid"
  code=$?
}

# A folder without the pack: the message box, exit code 1 and the message
# in "stderr.txt".
check_MissingPack() {
  local dir="$WORK/no pack"
  mkdir -p "$dir"
  cp "$EXE" "$dir/"
  (
    cd "$dir" && unset NOXA_NO_MESSAGE_BOX && exec timeout 300 $WINE noxa.exe > "$dir.wine.txt" 2>&1
  ) &
  wait_for_box $!
  [ "$code" = 1 ] || problem "exit code $code, expected 1"
  [ "$(plain "$dir/stderr.txt" 2> /dev/null)" = "ERROR: Can not open noxa.dat" ] ||
    problem "stderr.txt: '$(plain "$dir/stderr.txt" 2> /dev/null)'"
  [ "$(plain "$dir/stdout.txt" | head -1)" = "NOXA version 152648_2013-07-30" ] ||
    problem "stdout.txt does not open with the banner"
}

# Broken packs end both programs with the same error line: one that is no
# pack at all, and the real one cut short after 3 MB, whose index is whole
# but whose entries end in the middle of the textures.
check_BrokenPack() {
  local i
  printf 'not a pack at all\n' > "$WORK/broken-1.dat"
  head -c 3000000 "$LINUX_RUN/noxa.dat" > "$WORK/broken-2.dat"
  for i in 1 2; do
    local dir="$WORK/broken $i"
    mkdir -p "$dir" "$WORK/broken-linux-$i"
    cp "$WORK/broken-$i.dat" "$dir/noxa.dat"
    cp "$WORK/broken-$i.dat" "$WORK/broken-linux-$i/noxa.dat"
    (cd "$WORK/broken-linux-$i" && SDL_VIDEODRIVER=x11 timeout 300 "$LINUX_RUN/noxa" -window > stdout.txt 2> stderr.txt)
    local linux_code=$?
    run_windows "$dir" "2 end" -window
    [ "$code" = 1 ] && [ "$linux_code" = 1 ] || problem "pack $i: exit codes $code (Windows), $linux_code (Linux)"
    local want
    want=$(cat "$WORK/broken-linux-$i/stderr.txt")
    [ -n "$want" ] || problem "pack $i: no error on Linux"
    [ "$(plain "$dir/stderr.txt" 2> /dev/null)" = "$want" ] ||
      problem "pack $i: stderr.txt '$(plain "$dir/stderr.txt" 2> /dev/null)', on Linux '$want'"
  done
}

# "noxa.cfg" with Windows line ends is read: the quality it names is used.
check_CrlfSettings() {
  local dir="$WORK/crlf"
  mkdir -p "$dir"
  cp "$LINUX_RUN/noxa.dat" "$dir/"
  printf 'quality 1\r\nantialiasing 0\r\n' > "$dir/noxa.cfg"
  run_windows "$dir" "2 key escape" -window
  [ "$code" = 0 ] || problem "exit code $code"
  plain "$dir/stdout.txt" | grep -qx "Quality level: 1" ||
    problem "quality not read: $(plain "$dir/stdout.txt" | grep Quality)"
}

# The settings screen changes the quality and writes it over the old file;
# a write that can not be made (the file read-only, or its temporary name
# taken by a folder) leaves the old file as it was.
check_SettingsWrites() {
  local dir="$WORK/settings" script
  mkdir -p "$dir"
  cp "$LINUX_RUN/noxa.dat" "$dir/"
  # In a 480 x 520 window the settings screen's quality item is at
  # (280, 245): a click raises the quality by one.
  script="0 resize 480 520
165 key escape
165 move 330 245
166 click 1
166 move 280 245
167 click 1
168 move 280 345
169 click 1
172 end"
  printf 'quality 0\r\nantialiasing 0\r\n' > "$dir/noxa.cfg"
  run_windows "$dir" "$script" -window
  [ "$code" = 0 ] || problem "exit code $code"
  [ "$(plain "$dir/noxa.cfg")" = $'quality 1\nantialiasing 0' ] ||
    problem "the settings were not replaced: '$(plain "$dir/noxa.cfg")'"
  [ -e "$dir/noxa.cfg.tmp" ] && problem "noxa.cfg.tmp left behind"

  printf 'quality 0\r\nantialiasing 0\r\n' > "$dir/noxa.cfg"
  cp "$dir/noxa.cfg" "$WORK/settings-before.cfg"
  chmod a-w "$dir/noxa.cfg"
  run_windows "$dir" "$script" -window
  chmod u+w "$dir/noxa.cfg"
  [ "$code" = 0 ] || problem "read-only file: exit code $code"
  cmp -s "$dir/noxa.cfg" "$WORK/settings-before.cfg" || problem "the read-only noxa.cfg was changed"
  [ -e "$dir/noxa.cfg.tmp" ] && problem "read-only file: noxa.cfg.tmp left behind"

  cp "$WORK/settings-before.cfg" "$dir/noxa.cfg"
  mkdir "$dir/noxa.cfg.tmp"
  run_windows "$dir" "$script" -window
  rmdir "$dir/noxa.cfg.tmp"
  [ "$code" = 0 ] || problem "blocked write: exit code $code"
  cmp -s "$dir/noxa.cfg" "$WORK/settings-before.cfg" || problem "a write that could not be made changed noxa.cfg"
}

# One whole level by the scripted player (seed 7, the fixed step of the
# bench), held against the Linux run line by line.
check_BotLevel() {
  local script="seed 7
step 100
0 resize 480 520
165 key escape
165 move 330 45
166 click 1
167 resize 160 128
168 bot 1
169 report
170 end"
  mkdir -p "$WORK/bot-linux" "$WORK/bot"
  echo "quality 0" > "$WORK/bot-linux/noxa.cfg"
  echo "quality 0" > "$WORK/bot/noxa.cfg"
  cp "$LINUX_RUN/noxa.dat" "$WORK/bot/"
  run_linux "$WORK/bot-linux" "$script" -window &
  local linux_pid=$!
  run_windows "$WORK/bot" "$script" -window
  wait "$linux_pid"
  [ "$code" = 0 ] || problem "noxa.exe ended with $code"
  local lines
  lines=$(plain "$WORK/bot/stdout.txt" | grep -E '^(bot|report): ')
  echo "$lines" | sed 's/^/  /'
  echo "$lines" | grep -q '^bot: level 1 ' || problem "no level line from the scripted player"
  if [ "$lines" != "$(grep -E '^(bot|report): ' "$WORK/bot-linux/stdout.txt")" ]; then
    problem "the level differs from Linux:"
    diff <(grep -E '^(bot|report): ' "$WORK/bot-linux/stdout.txt") <(echo "$lines") | sed 's/^/    /'
  fi
}

for name in $CHECKS; do
  echo "[ RUN      ] Windows.$name"
  check_ok=1
  start=$(date +%s)
  "check_$name"
  if [ "$check_ok" = 1 ]; then
    echo "[       OK ] Windows.$name ($(($(date +%s) - start)) s)"
    passed=$((passed + 1))
  else
    echo "[  FAILED  ] Windows.$name ($(($(date +%s) - start)) s)"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
