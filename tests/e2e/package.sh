# The Debian package: built with cpack, unpacked with dpkg -x into a scratch
# root whose path has a space in it, and played through the installed
# launcher by two players with folders of their own. Checks the package's
# fields and files, that the game starts from the installed pack, that its
# settings land in the player's folder and that nothing is written next to
# the installed pack.
if ! command -v dpkg-deb > /dev/null; then
  echo "SKIP: dpkg-deb is missing, so no Debian package can be built here (apt-get install dpkg)"
  exit 77
fi
. "$NOXA_E2E_LIB"

BUILD_DIR=$(dirname "$RUN_DIR")
(cd "$BUILD_DIR" && cpack -G DEB -B "$WORK/pkg") > cpack.txt 2>&1 || fail "cpack failed: $(tail -5 cpack.txt)"
set -- "$WORK"/pkg/*.deb
[ $# = 1 ] && [ -f "$1" ] || fail "cpack made no single .deb: $*"
DEB=$1

# The control fields.
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = noxa ] || fail "package name '$(field Package)'"
# The game's version text, revision and build date, as Debian spells versions.
[ "$(field Version)" = 152648.20130730 ] || fail "version '$(field Version)', expected 152648.20130730"
[ "$(field Section)" = games ] || fail "section '$(field Section)', expected games"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ -n "$(field Description)" ] || fail "no description"
DEPENDS=$(field Depends)
case "$DEPENDS" in *-dev*) fail "a development package among the dependencies: $DEPENDS" ;; esac
# Dependency names, one a line, without version constraints.
echo "$DEPENDS" | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$' | sort -u > depends.txt

ROOT="$WORK/scratch root"
mkdir -p "$ROOT"
dpkg -x "$DEB" "$ROOT" || fail "dpkg -x failed"
for f in usr/games/noxa usr/libexec/noxa/noxa usr/bin/noxa-pack usr/bin/noxa-view; do
  [ -f "$ROOT/$f" ] && [ -x "$ROOT/$f" ] || fail "no program $f in the package"
done
[ -f "$ROOT/usr/share/noxa/noxa.dat" ] || fail "no pack in the package (no content build and no run/noxa.dat?)"
[ ! -L "$ROOT/usr/share/noxa/noxa.dat" ] || fail "the packaged pack is a link"
cmp -s "$ROOT/usr/share/noxa/noxa.dat" "$RUN_DIR/noxa.dat" || fail "the packaged pack differs from the built one"
DESKTOP="$ROOT/usr/share/applications/noxa.desktop"
for line in "[Desktop Entry]" "Type=Application" "Exec=noxa" "Icon=noxa" "Terminal=false"; do
  expect_line "$line" "$DESKTOP"
done
grep -q '^Categories=.*Game;' "$DESKTOP" || fail "the desktop entry is not in the games category"
for size in 16 32 48 64 128 256; do
  read -r w h _ _ _ _ distinct <<< "$(pngstat "$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/noxa.png")"
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is $w x $h"
  [ "$distinct" -gt 8 ] || fail "the ${size}x${size} icon is blank"
done
while read -r page title; do
  th=$(gzip -dc "$ROOT/usr/share/man/$page.gz" | grep -m1 '^\.TH ') || fail "no manual page $page.gz"
  [ "${th#".TH $title "}" != "$th" ] || fail "manual page $page has the heading '$th'"
done <<'PAGES'
man6/noxa.6 NOXA 6
man1/noxa-pack.1 NOXA\-PACK 1
man1/noxa-view.1 NOXA\-VIEW 1
PAGES
"$ROOT/usr/bin/noxa-pack" -f "$ROOT/usr/share/noxa/noxa.dat" list > list.txt || fail "the packaged noxa-pack failed"
grep -q ' small\.fnt$' list.txt || fail "the packaged noxa-pack does not list small.fnt"

# Every library the packaged programs load comes from a package in Depends,
# and every package in Depends gives one of them.
# A library is looked up by its name and the folder ldd finds it in (the
# multiarch one), which tells it from the same name for another architecture.
for f in usr/libexec/noxa/noxa usr/bin/noxa-pack usr/bin/noxa-view; do
  ldd "$ROOT/$f" > ldd.txt
  objdump -p "$ROOT/$f" | awk '$1 == "NEEDED" { print $2 }' | while read -r lib; do
    path=$(awk -v l="$lib" '$1 == l && $2 == "=>" { print $3 }' ldd.txt)
    [ -n "$path" ] || { echo "MISSING $lib"; continue; }
    echo "$(basename "$(dirname "$path")")/$lib"
  done
done | sort -u > needed.txt
! grep -q '^MISSING' needed.txt || fail "libraries not found: $(grep '^MISSING' needed.txt)"
: > providers.txt
while read -r lib; do
  owner=$(dpkg -S "*/$lib" 2> /dev/null | head -1 | cut -d: -f1)
  [ -n "$owner" ] || fail "no installed package holds $lib"
  grep -qxF "$owner" depends.txt || fail "$lib comes from $owner, which is not in Depends: $DEPENDS"
  echo "$owner" >> providers.txt
done < needed.txt
while read -r dep; do
  grep -qxF "$dep" providers.txt || fail "Depends names $dep, which gives none of the libraries the programs load"
done < depends.txt

# Two players. The first has XDG_DATA_HOME set (with a space in it) and
# visits the settings screen: its "Back to main menu" writes noxa.cfg in the
# working folder, which the launcher made the player's own.
find "$ROOT" -exec stat -c '%n %s %Y' {} + | sort > root_before.txt
export HOME="$WORK/home one"
export XDG_DATA_HOME="$WORK/data home"
mkdir -p "$HOME"
USER1="$XDG_DATA_HOME/noxa"
# The menu's items hang from the window's bottom right corner: in a 480 x 520
# window "Settings" is at (330, 245) and the settings screen's "Back to main
# menu" at (280, 345).
printf '%s\n' "0 resize 480 520" "165 key escape" "165 move 330 245" "166 click 1" \
  "166 move 280 345" "167 click 1" "170 end" > script1.txt
NOXA_SCRIPT="$WORK/script1.txt" timeout 300 "$ROOT/usr/games/noxa" -window > out.txt 2> err.txt
code=$?
expect_code 0
[ "$(head -1 out.txt)" = "NOXA version 152648_2013-07-30" ] || fail "banner is not the first line"
expect_line "Loading small.fnt" out.txt
expect_line "Loading smoke.png" out.txt
[ ! -s err.txt ] || fail "unexpected errors"
level=$(sed -n 's/^Quality level: //p' out.txt)
[ -n "$level" ] || fail "no quality level line"
[ "$(readlink "$USER1/noxa.dat")" = "$ROOT/usr/share/noxa/noxa.dat" ] || fail "the player's folder has no link to the installed pack"
[ -f "$USER1/noxa.cfg" ] || fail "no noxa.cfg in the player's folder"
printf 'quality %s\nantialiasing 0\n' "$level" > expected.cfg
cmp -s "$USER1/noxa.cfg" expected.cfg || fail "noxa.cfg is '$(cat "$USER1/noxa.cfg")'"
[ ! -e "$HOME/.local" ] || fail "the launcher used ~/.local although XDG_DATA_HOME is set"

# The second player has no XDG_DATA_HOME, their own settings, and a link left
# by an installation that is gone. Their quality holds for them alone; a
# screenshot shows the window (so "-window" reached the game) and where the
# game's working folder is.
export HOME="$WORK/home two"
unset XDG_DATA_HOME
USER2="$HOME/.local/share/noxa"
mkdir -p "$USER2"
ln -s "/nonexistent/share/noxa/noxa.dat" "$USER2/noxa.dat"
printf 'quality 1\n' > "$USER2/noxa.cfg"
printf '%s\n' "2 shot window.png" "3 key escape" > script2.txt
NOXA_SCRIPT="$WORK/script2.txt" timeout 300 "$ROOT/usr/games/noxa" -window > out.txt 2> err.txt
code=$?
expect_code 0
expect_line "Quality level: 1" out.txt
[ ! -s err.txt ] || fail "unexpected errors"
[ "$(readlink "$USER2/noxa.dat")" = "$ROOT/usr/share/noxa/noxa.dat" ] || fail "the stale link was not renewed"
read -r w h _ <<< "$(pngstat "$USER2/window.png")"
[ "$w $h" = "1000 800" ] || fail "the window is $w x $h: the launcher did not pass -window on"
cmp -s "$USER1/noxa.cfg" expected.cfg || fail "the second player changed the first one's settings"
[ "$(cat "$USER2/noxa.cfg")" = "quality 1" ] || fail "the second player's settings were rewritten"

# Nothing was written, changed or removed under the unpacked root.
find "$ROOT" -exec stat -c '%n %s %Y' {} + | sort > root_after.txt
cmp -s root_before.txt root_after.txt || fail "the game wrote under the install root: $(diff root_before.txt root_after.txt | head -5)"
echo "package ok"
