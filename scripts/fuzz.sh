#!/bin/bash
# Builds the asset parsers' fuzz targets with clang's libFuzzer (ASan and
# UBSan, build dir build-fz) and runs each for a bounded time, seeded with the
# entries of the game's own pack. A crash, a sanitizer report, an input slower
# than 2 s or an allocation over 512 MB fails the target; the input that did
# it is left in build-fz/findings/<target>/ (keep it as a regression case in
# tests/fuzz/regressions/<target>/ once the parser is mended).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default: NOXA_FUZZ_SECONDS or 30); TARGETs out of
# pack settings line_reader obj mtl font png sound music video (default all).
# The pack is NOXA_FUZZ_PACK or build/run/noxa.dat. The corpus grows in
# build-fz/corpus/<target>/ from run to run. Ends with the line
# "fuzz: N passed, M failed".
set -uo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-${NOXA_FUZZ_SECONDS:-30}}"
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(pack settings line_reader obj mtl font png sound music video)
BUILD=build-fz
PACK="${NOXA_FUZZ_PACK:-build/run/noxa.dat}"
SEEDS="$BUILD/seeds"

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found (scripts/setup.sh installs it)"
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi
if ! CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOXA_FUZZ=ON \
       -DNOXA_BUILD_TESTS=OFF -DNOXA_BUILD_CONTENT=OFF -DNOXA_BUILD_BENCH=OFF >/dev/null ||
   ! cmake --build "$BUILD" -j"$(nproc)" --target noxa_fuzz; then
  echo "fuzz: build failed"
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi

# ---- seeds from the pack ----

# Prints "name size offset" for every entry, offsets absolute in the file.
pack_index() {
  awk 'BEGIN { pos = 0; n = 0 }
       NR == 1 { pos += length($0) + 1; next }
       /^[ \t\r]*JMP FFFF:0000([ \t\r]|$)/ { pos += length($0) + 1; exit }
       { pos += length($0) + 1; name[n] = $1; size[n] = $2; n++ }
       END { off = pos; for (i = 0; i < n; i++) { print name[i], size[i], off; off += size[i] } }' "$PACK"
}

# entry NAME OFFSET SIZE [LIMIT]: the contents, cut to LIMIT bytes if given.
entry() {
  local n="$3"
  if [ -n "${4:-}" ] && [ "$4" -lt "$n" ]; then n="$4"; fi
  tail -c +"$(($2 + 1))" "$PACK" | head -c "$n"
}

make_seeds() {
  rm -rf "$SEEDS"
  mkdir -p "$SEEDS"/{pack,settings,line_reader,obj,mtl,font,png,sound,music,video}
  local name size off small=""
  while read -r name size off; do
    case "$name" in
      *.png) [ "$size" -le 65536 ] && entry "$name" "$off" "$size" > "$SEEDS/png/$name" ;;
      *.fnt)
        entry "$name" "$off" "$size" > "$SEEDS/font/$name"
        cp "$SEEDS/font/$name" "$SEEDS/line_reader/$name" ;;
      *.mtl)
        # The fuzzed materials can only name the texture the target registers.
        entry "$name" "$off" "$size" | sed -E 's/^(map_Kd).*/\1 fuzz.png/' > "$SEEDS/mtl/$name"
        cp "$SEEDS/mtl/$name" "$SEEDS/line_reader/$name" ;;
      *.obj)
        # Whole lines of the first 32 KB, pointed at the target's materials.
        entry "$name" "$off" "$size" 32768 | sed -E '$d; s/^mtllib.*/mtllib fuzz.mtl/; s/^usemtl.*/usemtl a/' \
          > "$SEEDS/obj/$name" ;;
      *.ogg)
        if [ "$size" -le 65536 ]; then
          entry "$name" "$off" "$size" > "$SEEDS/sound/$name"
        else
          entry "$name" "$off" "$size" 16384 > "$SEEDS/music/$name"
        fi ;;
      *.ogv) entry "$name" "$off" "$size" 24576 > "$SEEDS/video/$name" ;;
    esac
    if [ "$size" -le 600 ] && [ ${#small} -lt 2000 ]; then small+="$name $size $off"$'\n'; fi
  done < <(pack_index)
  cp "$SEEDS"/sound/flashlighton.ogg "$SEEDS/music/" 2>/dev/null
  head -c 3000 "$SEEDS"/obj/tray.obj > "$SEEDS/line_reader/tray.obj" 2>/dev/null

  # Packs: a few small entries of the game, and the start of the game's pack.
  {
    echo "POKE 59458,62"
    while read -r name size off; do [ -n "$name" ] && echo "$name $size"; done <<< "$small"
    echo "JMP FFFF:0000"
    while read -r name size off; do [ -n "$name" ] && entry "$name" "$off" "$size"; done <<< "$small"
  } > "$SEEDS/pack/small.dat"
  printf ' POKE 59458,62\r\na 3\r\na 4 extra\nb 2\n  JMP FFFF:0000\r\nxyzABCDefg' > "$SEEDS/pack/dup.dat"
  head -c 4096 "$PACK" > "$SEEDS/pack/head.dat"

  printf 'quality 2\nantialiasing 1\n' > "$SEEDS/settings/written"
  printf '  antialiasing -1\r\n\tquality 0\nqualityx 5\nquality\n' > "$SEEDS/settings/spaced"
  printf 'quality 99999999999999999999\n%0300d\nantialiasing 3' 0 > "$SEEDS/settings/long"
}

if [ ! -f "$PACK" ]; then
  echo "fuzz: no pack at $PACK (build the game first)"
  echo "fuzz: 0 passed, 1 failed"
  exit 1
fi
if [ ! -d "$SEEDS" ] || [ "$PACK" -nt "$SEEDS" ]; then
  make_seeds
fi

# ---- the runs ----

passed=0
failed=0
for t in "${TARGETS[@]}"; do
  bin="$BUILD/tests/fuzz/fuzz_$t"
  corpus="$BUILD/corpus/$t"
  findings="$BUILD/findings/$t"
  mkdir -p "$corpus" "$findings"
  log="$BUILD/fuzz_$t.log"
  start=$(date +%s)
  "$bin" "$corpus" "$SEEDS/$t" -max_total_time="$SECONDS_EACH" -timeout=2 -rss_limit_mb=512 \
    -malloc_limit_mb=512 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" > "$log" 2>&1
  rc=$?
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{ print $2 }')
  if [ $rc -eq 0 ]; then
    passed=$((passed + 1))
    echo "fuzz $t: passed, ${runs:-?} inputs in $(($(date +%s) - start)) s"
  else
    failed=$((failed + 1))
    echo "fuzz $t: FAILED (exit $rc), see $log and $findings/"
    grep -E 'ERROR:|SUMMARY:|Test unit written' "$log" | head -5
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
