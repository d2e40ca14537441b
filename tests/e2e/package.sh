# The Debian packages as a distribution would take them: made by
# scripts/package.sh from a copy of the source tree with a history of its
# own, checked by lintian (no error, no warning) and appstreamcli, made a
# second time to the same bytes, installed with dpkg into a scratch root
# whose path has a space in it, upgraded by the packages of the next commit,
# and played through the installed launcher by two players with folders of
# their own. Also the launcher's --help and --version and the missing
# display.
for tool in dpkg-deb lintian appstreamcli git; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is missing (scripts/setup.sh installs it)"
    exit 77
  fi
done
. "$NOXA_E2E_LIB"
SOURCE="${NOXA_SOURCE_DIR:?}"
if ! git -C "$SOURCE" rev-parse --git-dir > /dev/null 2>&1; then
  echo "SKIP: the source tree is not a git checkout, whose files the packages are made from"
  exit 77
fi

# The tree as it stands (tracked files, changed or not, and new ones), as
# the first commit of a history of its own, so that the packages' version
# comes out of git as it does for a release build.
SRC="$WORK/src"
mkdir -p "$SRC"
(cd "$SOURCE" && git ls-files -z -co --exclude-standard | xargs -0 cp --parents -t "$SRC") ||
  fail "can not copy the source tree"
commit() {
  (cd "$SRC" && git add -A && GIT_AUTHOR_DATE="$1" GIT_COMMITTER_DATE="$1" \
    git -c user.name=noxa -c user.email=noxa@noxa-game.invalid commit -q --allow-empty -m "$2") ||
    fail "can not commit"
}
(cd "$SRC" && git init -q) || fail "git init failed"
commit "2026-12-01T10:00:00Z" "first"

# package BUILD_DIR: the packages of the tree, with the pack of this build.
package() {
  NOXA_PACK="$RUN_DIR/noxa.dat" "$SRC/scripts/package.sh" "$1" > package.txt 2> package-err.txt ||
    fail "scripts/package.sh failed: $(tail -5 package-err.txt)"
  GAME_DEB=$(grep '/noxa_[^/]*_amd64\.deb$' package.txt)
  DATA_DEB=$(grep '/noxa-data_[^/]*_all\.deb$' package.txt)
  [ -f "$GAME_DEB" ] && [ -f "$DATA_DEB" ] || fail "no noxa and noxa-data packages: $(cat package.txt)"
}
BUILD="$WORK/package build"
t0=$(date +%s)
package "$BUILD"
echo "packages built in $(($(date +%s) - t0)) s"
OLD_GAME="$WORK/old-game.deb"
OLD_DATA="$WORK/old-data.deb"
cp "$GAME_DEB" "$OLD_GAME"
cp "$DATA_DEB" "$OLD_DATA"

# --- Control fields ---------------------------------------------------------------------
field() { dpkg-deb -f "$1" "$2"; }
VERSION=$(field "$GAME_DEB" Version)
echo "$VERSION" | grep -qE '^1\.0\.0\+git1\.[0-9a-f]{7}$' || fail "version '$VERSION', expected 1.0.0+git1.HASH"
[ "$(field "$DATA_DEB" Version)" = "$VERSION" ] || fail "noxa-data has version $(field "$DATA_DEB" Version)"
[ "$(field "$GAME_DEB" Package)" = noxa ] || fail "package name '$(field "$GAME_DEB" Package)'"
[ "$(field "$DATA_DEB" Package)" = noxa-data ] || fail "data package name '$(field "$DATA_DEB" Package)'"
[ "$(field "$DATA_DEB" Architecture)" = all ] || fail "noxa-data is not Architecture: all"
for deb in "$GAME_DEB" "$DATA_DEB"; do
  [ "$(field "$deb" Section)" = games ] || fail "$(basename "$deb"): section '$(field "$deb" Section)'"
done
DEPENDS=$(field "$GAME_DEB" Depends)
case "$DEPENDS" in *-dev*) fail "a development package among the dependencies: $DEPENDS" ;; esac
echo "$DEPENDS" | tr ',' '\n' | grep -qxF " noxa-data (= $VERSION)" ||
  echo "$DEPENDS" | tr ',' '\n' | grep -qxF "noxa-data (= $VERSION)" || fail "noxa does not depend on noxa-data (= $VERSION): $DEPENDS"
echo "$DEPENDS" | grep -q 'libsdl1.2debian (>= ' || fail "no minimum versions in Depends: $DEPENDS"
# The library packages, one a line, without versions and alternatives.
echo "$DEPENDS" | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/^ *//; s/ *$//' | grep -v '^$' | grep -vx noxa-data |
  sort -u > depends.txt

# --- lintian and the AppStream metainfo -------------------------------------------------------
lintian -I "$GAME_DEB" "$DATA_DEB" > lintian.txt 2> lintian-err.txt
grep -E '^[EW]: ' lintian.txt && fail "lintian reports errors or warnings"
grep -E '^[IP]: ' lintian.txt | sed 's/^/lintian: /'

# --- The same bytes a second time -----------------------------------------------------------
package "$BUILD"
cmp -s "$GAME_DEB" "$OLD_GAME" || fail "a second build of the noxa package differs"
cmp -s "$DATA_DEB" "$OLD_DATA" || fail "a second build of the noxa-data package differs"

# --- Installed into a scratch root, then upgraded by the next commit's build ----------------
ROOT="$WORK/scratch root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
touch "$ROOT/var/lib/dpkg/status"
# The libraries come from the machine, not from the scratch root.
dpkg_root() {
  dpkg --root="$ROOT" --force-not-root --force-depends --force-script-chrootless --log=/dev/null "$@" \
    > dpkg.txt 2>&1 || fail "dpkg $*: $(tail -3 dpkg.txt)"
}
installed() { dpkg-query --admindir="$ROOT/var/lib/dpkg" -W -f='${Version}' "$1"; }
dpkg_root -i "$OLD_DATA" "$OLD_GAME"
[ "$(installed noxa)" = "$VERSION" ] || fail "noxa $VERSION is not installed: $(installed noxa)"

commit "2026-12-02T10:00:00Z" "second"
package "$BUILD"
NEW_VERSION=$(field "$GAME_DEB" Version)
echo "versions: $VERSION, then $NEW_VERSION"
echo "$NEW_VERSION" | grep -qE '^1\.0\.0\+git2\.[0-9a-f]{7}$' || fail "next version '$NEW_VERSION'"
dpkg --compare-versions "$NEW_VERSION" gt "$VERSION" || fail "$NEW_VERSION does not come after $VERSION"
dpkg_root -i "$DATA_DEB" "$GAME_DEB"
[ "$(installed noxa)" = "$NEW_VERSION" ] && [ "$(installed noxa-data)" = "$NEW_VERSION" ] ||
  fail "the upgrade left noxa $(installed noxa), noxa-data $(installed noxa-data)"
gzip -dc "$ROOT/usr/share/doc/noxa/changelog.gz" | head -1 | grep -qF "noxa ($NEW_VERSION)" ||
  fail "the changelog does not open with $NEW_VERSION"

# --- The installed files ------------------------------------------------------------------------
for f in usr/games/noxa usr/libexec/noxa/noxa usr/games/noxa-pack usr/games/noxa-view; do
  [ -f "$ROOT/$f" ] && [ -x "$ROOT/$f" ] || fail "no program $f in the package"
done
[ ! -e "$ROOT/usr/bin" ] || fail "the games package has /usr/bin"
[ -f "$ROOT/usr/share/noxa/noxa.dat" ] || fail "no pack in the packages"
[ ! -L "$ROOT/usr/share/noxa/noxa.dat" ] || fail "the packaged pack is a link"
cmp -s "$ROOT/usr/share/noxa/noxa.dat" "$RUN_DIR/noxa.dat" || fail "the packaged pack differs from the built one"
dpkg-deb -c "$GAME_DEB" | grep -q 'noxa\.dat$' && fail "the pack is in the noxa package too"
for p in noxa noxa-data; do
  COPYRIGHT="$ROOT/usr/share/doc/$p/copyright"
  head -1 "$COPYRIGHT" | grep -qF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "$p has no machine-readable copyright file"
  for licence in Expat bitstream-vera; do
    grep -qx "License: $licence" "$COPYRIGHT" || fail "$p's copyright file has no $licence licence text"
  done
  [ -f "$ROOT/usr/share/doc/$p/changelog.gz" ] || fail "$p has no changelog.gz"
done
gzip -dc "$ROOT/usr/share/doc/noxa/changelog.gz" | grep -q '^noxa (1\.0\.0) ' || fail "no 1.0.0 entry in the changelog"
[ -s "$ROOT/usr/share/doc/noxa/README" ] || fail "no README for players"
METAINFO="$ROOT/usr/share/metainfo/org.noxa_game.noxa.metainfo.xml"
appstreamcli validate --no-net "$METAINFO" > appstream.txt 2>&1 || fail "appstreamcli: $(cat appstream.txt)"
grep -qF '<launchable type="desktop-id">noxa.desktop</launchable>' "$METAINFO" || fail "the metainfo is not launchable"
grep -qF "<release version=\"$NEW_VERSION\"" "$METAINFO" && grep -qF '<release version="1.0.0"' "$METAINFO" ||
  fail "the metainfo's releases are not the changelog's"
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
gzip -dc "$ROOT/usr/share/man/man6/noxa.6.gz" | grep -qF -- '\-\-version' || fail "the manual page does not tell --version"
"$ROOT/usr/games/noxa-pack" -f "$ROOT/usr/share/noxa/noxa.dat" list > list.txt || fail "the packaged noxa-pack failed"
grep -q ' small\.fnt$' list.txt || fail "the packaged noxa-pack does not list small.fnt"
# Debian's hardening: bound at start (BIND_NOW), fortified.
for f in usr/libexec/noxa/noxa usr/games/noxa-pack usr/games/noxa-view; do
  readelf -d "$ROOT/$f" | grep -q 'BIND_NOW' || fail "$f is not linked with BIND_NOW"
done
objdump -T "$ROOT/usr/libexec/noxa/noxa" | grep -q '_chk' || fail "the game is not built with _FORTIFY_SOURCE"

# Every library the packaged programs load comes from a package in Depends,
# and every package in Depends gives one of them. A library is looked up by
# its name and the folder ldd finds it in (the multiarch one), which tells it
# from the same name for another architecture.
for f in usr/libexec/noxa/noxa usr/games/noxa-pack usr/games/noxa-view; do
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

# --- The command line -------------------------------------------------------------------------
find "$ROOT" -exec stat -c '%n %s %Y' {} + | sort > root_before.txt
HOME="$WORK/home zero" "$ROOT/usr/games/noxa" --version > version.txt 2>&1 || fail "--version failed"
[ "$(cat version.txt)" = "noxa $NEW_VERSION
NOXA version 152648_2013-07-30" ] || fail "--version printed '$(cat version.txt)'"
HOME="$WORK/home zero" "$ROOT/usr/games/noxa" --help > help.txt 2> help-err.txt || fail "--help failed"
for text in "Usage: noxa [-window]" "  -window" "  --version" "NOXA_SEED" "NOXA_RECORD" "noxa.cfg" "noxa.dat"; do
  grep -qF -- "$text" help.txt || fail "--help does not tell $text"
done
[ ! -s help-err.txt ] || fail "--help wrote to standard error"
[ ! -e "$WORK/home zero" ] || fail "--help made the player's folder"
# Without a display, one line that says so.
env -u DISPLAY HOME="$WORK/home zero" "$ROOT/usr/games/noxa" -window > out.txt 2> err.txt
code=$?
expect_code 1
[ "$(cat err.txt)" = "ERROR: No display: DISPLAY is not set, and the game needs an X display" ] ||
  fail "without a display: '$(cat err.txt)'"

# --- Two players ----------------------------------------------------------------------------
# The first has XDG_DATA_HOME set (with a space in it) and visits the
# settings screen: its "Back to main menu" writes noxa.cfg in the working
# folder, which the launcher made the player's own.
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

# Nothing was written, changed or removed under the scratch root.
find "$ROOT" -exec stat -c '%n %s %Y' {} + | sort > root_after.txt
cmp -s root_before.txt root_after.txt || fail "the game wrote under the install root: $(diff root_before.txt root_after.txt | head -5)"
echo "package ok"
