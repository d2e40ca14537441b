#!/bin/bash
# Builds the libraries of a Windows build (SDL 1.2, GLEW, libpng, zlib,
# libogg, libvorbis, libtheora) as static libraries for mingw-w64 from
# Debian's source packages, keeps each one's licence text beside them
# (share/licenses/NAME), and installs the cross-compilers and the wine that
# runs the result (for 32-bit also the emulation under it).
#
# The prefix lives outside the clone, in a cache folder keyed by the target,
# the source package versions and this script, so only a fresh machine pays
# the few minutes the build takes. Prints the prefix path as its last line.
#
#   scripts/windows_deps.sh [i686|x86_64]  install tools, build (or reuse) the
#                                           prefix (default i686: 32-bit)
#   NOXA_WIN32_DEPS_CACHE=/some/dir         cache folder (default /var/cache/noxa-win32-deps)
set -euo pipefail

ARCH="${1:-i686}"
case "$ARCH" in
  i686 | x86_64) ;;
  *)
    echo "windows_deps: unknown target $ARCH (i686 or x86_64)" >&2
    exit 2
    ;;
esac
HOST=$ARCH-w64-mingw32
CACHE="${NOXA_WIN32_DEPS_CACHE:-/var/cache/noxa-win32-deps}"
JOBS=2
SOURCES=(zlib libpng1.6 libogg libvorbis libtheora libsdl1.2 glew)
SCRIPT_DIR="$(cd "$(dirname "$0")" && pwd)"

SUDO=""
if [ "$(id -u)" != 0 ]; then
  SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive

log() { echo "windows_deps: $*" >&2; }

# --- Debian packages --------------------------------------------------------
# wine32 is an i386 package: the foreign architecture must be known to dpkg.
# The 32-bit wine loader is an i386 ELF program that this kernel cannot run
# itself; qemu-user-static with binfmt-support runs it through qemu-i386.
# 64-bit Windows programs run in wine64 at native speed. zip packs the
# players' downloads.
PACKAGES=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools wine wine32:i386 wine64
  qemu-user-static binfmt-support dpkg-dev autoconf automake libtool make zip unzip)

install_packages() {
  local missing=() updated=0
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
    $SUDO apt-get update -qq
    updated=1
  fi
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    [ $updated = 1 ] || $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  fi
}

# Source entries derived from the configured binary ones.
enable_sources() {
  local src=/etc/apt/sources.list.d/noxa-deb-src.sources
  if [ -f "$src" ]; then
    return
  fi
  log "adding deb-src entries"
  local tmp
  tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$tmp"
  fi
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' > "$tmp.list" || true
    [ -s "$tmp.list" ] && $SUDO cp "$tmp.list" /etc/apt/sources.list.d/noxa-deb-src.list
    rm -f "$tmp.list"
  fi
  $SUDO cp "$tmp" "$src"
  rm -f "$tmp"
  $SUDO apt-get update -qq
}

install_packages
enable_sources

# --- Cache key -----------------------------------------------------------------
# The .dsc names carry the exact source versions; the script itself is part
# of the key so that a change of build flags makes a new prefix.
DSCS=()
for p in "${SOURCES[@]}"; do
  dsc=$(apt-get source --print-uris -qq "$p/bookworm" | awk '/\.dsc /{print $2}')
  [ -n "$dsc" ] || { log "no source package for $p"; exit 1; }
  DSCS+=("$dsc")
done
KEY=$( (echo "$HOST"; printf '%s\n' "${DSCS[@]}"; cat "$SCRIPT_DIR/windows_deps.sh") | sha256sum | cut -c1-16)
PREFIX="$CACHE/$ARCH-$KEY"

if [ -f "$PREFIX/.complete" ]; then
  log "reusing $PREFIX"
  echo "$PREFIX"
  exit 0
fi

log "building into $PREFIX (${DSCS[*]})"
$SUDO mkdir -p "$CACHE"
[ -z "$SUDO" ] || $SUDO chown "$(id -u):$(id -g)" "$CACHE"
rm -rf "$PREFIX" "$PREFIX.work"
mkdir -p "$PREFIX" "$PREFIX.work"
WORK="$PREFIX.work"
trap 'log "failed; build logs in $WORK"' ERR

export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH=""
export CPPFLAGS="-I$PREFIX/include"
export LDFLAGS="-L$PREFIX/lib -static-libgcc"
export CFLAGS="-O2"
CONFIGURE=(--host=$HOST --prefix="$PREFIX" --disable-shared --enable-static)

# Unpacks one source package (with Debian's patches) and prints its folder.
fetch() {
  local name="$1"
  (cd "$WORK" && apt-get source -qq "$name/bookworm" > "$WORK/$name.fetch.log" 2>&1) || {
    cat "$WORK/$name.fetch.log" >&2
    return 1
  }
  find "$WORK" -mindepth 1 -maxdepth 1 -type d -name "$name-*" | head -1
}

# Keeps the licence files at the top of an unpacked source folder and
# Debian's copyright file of it in share/licenses/NAME/, for the notices that
# go out with the program.
keep_licence() {
  local name="$1" dir="$2" f
  mkdir -p "$PREFIX/share/licenses/$name"
  cp "$dir/debian/copyright" "$PREFIX/share/licenses/$name/copyright"
  for f in "$dir"/COPYING* "$dir"/LICENSE* "$dir"/LICENCE*; do
    [ -f "$f" ] && cp "$f" "$PREFIX/share/licenses/$name/"
  done
  return 0
}

# Runs a build step with its output in a log, shown only on failure.
step() {
  local name="$1"
  shift
  if ! "$@" >> "$WORK/$name.log" 2>&1; then
    tail -40 "$WORK/$name.log" >&2
    return 1
  fi
}

build_zlib() {
  local d
  d=$(fetch zlib)
  keep_licence zlib "$d"
  log "zlib"
  (cd "$d" && step zlib env CHOST=$HOST CFLAGS=-O2 ./configure --static --prefix="$PREFIX" \
    && step zlib make -j$JOBS libz.a && step zlib make install)
}

build_libpng() {
  local d
  d=$(fetch libpng1.6)
  keep_licence libpng "$d"
  log "libpng"
  (cd "$d" && step libpng ./configure "${CONFIGURE[@]}" \
    && step libpng make -j$JOBS && step libpng make install)
}

build_libogg() {
  local d
  d=$(fetch libogg)
  keep_licence libogg "$d"
  log "libogg"
  (cd "$d" && step libogg ./configure "${CONFIGURE[@]}" \
    && step libogg make -j$JOBS -C src && step libogg make -C src install \
    && step libogg make -C include install && step libogg make install-pkgconfigDATA)
}

build_libvorbis() {
  local d
  d=$(fetch libvorbis)
  keep_licence libvorbis "$d"
  log "libvorbis"
  (cd "$d" && step libvorbis ./configure "${CONFIGURE[@]}" --with-ogg="$PREFIX" \
    && step libvorbis make -j$JOBS -C lib && step libvorbis make -C lib install \
    && step libvorbis make -C include install && step libvorbis make install-pkgconfigDATA)
}

build_libtheora() {
  local d
  d=$(fetch libtheora)
  keep_licence libtheora "$d"
  log "libtheora"
  # Its doc/ folder does not build here: only lib/ and include/.
  (cd "$d" && step libtheora ./configure "${CONFIGURE[@]}" --disable-examples --disable-oggtest \
      --disable-vorbistest --disable-sdltest --disable-spec --with-ogg="$PREFIX" \
    && step libtheora make -j$JOBS -C lib && step libtheora make -C lib install \
    && step libtheora make -C include install && step libtheora make install-pkgconfigDATA)
}

build_libsdl() {
  local d
  d=$(fetch libsdl1.2)
  keep_licence sdl "$d"
  log "SDL 1.2"
  (cd "$d" && step sdl ./configure "${CONFIGURE[@]}" \
    && step sdl make -j$JOBS && step sdl make install)
}

build_glew() {
  local d
  d=$(fetch glew)
  keep_licence glew "$d"
  log "GLEW"
  (cd "$d" && step glew make SYSTEM=linux-mingw32 HOST=$HOST GLEW_PREFIX="$PREFIX" GLEW_DEST="$PREFIX" \
      -j$JOBS glew.lib.static \
    && mkdir -p "$PREFIX/include/GL" "$PREFIX/lib/pkgconfig" \
    && cp include/GL/glew.h include/GL/wglew.h include/GL/glxew.h "$PREFIX/include/GL/" \
    && cp lib/libglew32.a "$PREFIX/lib/" \
    && printf '%s\n' "prefix=$PREFIX" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
         'Name: glew' 'Description: The OpenGL Extension Wrangler library (static)' 'Version: 2.2.0' \
         'Cflags: -I${includedir} -DGLEW_STATIC' 'Libs: -L${libdir} -lglew32 -lopengl32' \
         > "$PREFIX/lib/pkgconfig/glew.pc")
}

build_zlib
build_libpng
build_libogg
build_libvorbis
build_libtheora
build_libsdl
build_glew
# The exact source packages, for the notices that go out with the program.
printf '%s\n' "${DSCS[@]}" > "$PREFIX/share/licenses/sources.txt"

touch "$PREFIX/.complete"
rm -rf "$WORK"
log "done"
echo "$PREFIX"
