#!/bin/bash
# Lists every include from one code folder into another and fails on an edge
# that does not point down the layering below, unless it is allowed by name;
# fails as well on GL called or included under game/.
#
#   platform              the base: assertions, the pack, settings, window,
#                         events, the clock and input, the usage report
#   render, audio         the engine: GL drawing, sound
#   world, video          levels and objects on the renderer; films on textures
#   arena                 the halls' furniture, on world, render and audio
#   game                  the rules, HUD and game loop
#   scripted              scripted sessions, the recorder, the scripted player
#   shell                 the program: entry point, loading screen, menu
#   tools, tests          beside the game; may include anything
#
# Usage: include_check.sh [source root]   (default: the checkout above tests/)
set -u

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The lower the rank, the lower the layer; a folder includes only from lower ranks.
declare -A rank=([platform]=0 [render]=1 [audio]=1 [world]=2 [video]=2 [arena]=3 [game]=4 [scripted]=5 [shell]=6
                 [tools]=7 [tests]=8)

# Edges allowed although they do not point down: "from -> header", where from
# is a folder or a file. Keep this short; each one wants a reason.
allowed=(
    # Opening the window loads the four fonts.
    "platform/window.cpp -> render/gfx.h"
    # The scene draws a world's leaves and objects: it lives with the
    # renderer but sits above world.
    "render/scene.h -> world/world.h"
)

# Prints "from-file include-path" for every include of a code folder.
list_includes()
{
    local dir
    for dir in "${!rank[@]}"; do
        [ -d "$1/$dir" ] || continue
        (cd "$1" && grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z_]+/[^">]+' \
            --include='*.cpp' --include='*.h' --include='*.c' "$dir")
    done | sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/ /'
}

is_allowed()   # from-file header
{
    local entry from=$1 header=$2 folder=${1%%/*}
    for entry in "${allowed[@]}"; do
        [ "${entry#* -> }" = "$header" ] || continue
        case "${entry%% -> *}" in
            "*" | "$folder" | "$from") return 0 ;;
        esac
    done
    return 1
}

# Prints the folder edges with their counts and every edge that breaks the
# layering; returns 1 when there is one.
check_tree()
{
    local from header source target edge edges=0 bad=0
    local -A counts=()
    while read -r from header; do
        source=${from%%/*}
        target=${header%%/*}
        [ -n "${rank[$target]:-}" ] && [ "$target" != "$source" ] || continue
        counts["$source -> $target"]=$((${counts["$source -> $target"]:-0} + 1))
        edges=$((edges + 1))
        if [ "${rank[$target]}" -ge "${rank[$source]}" ] && ! is_allowed "$from" "$header"; then
            echo "UPWARD: $from includes $header"
            bad=1
        fi
    done < <(list_includes "$1")
    for edge in "${!counts[@]}"; do
        printf '  %-22s %4d\n' "$edge" "${counts[$edge]}"
    done | sort
    if [ "$edges" -lt "${2:-1}" ]; then
        echo "only $edges edges found under $1: the scan is broken"
        return 1
    fi
    return $bad
}

# The rule files draw through render/draw2d.h and the scene; they neither
# call GL nor include its headers. Prints every offending line.
gl_in_game()
{
    grep -rnE '\bglu?[A-Z][A-Za-z0-9]*[[:space:]]*\(|#[[:space:]]*include[[:space:]]*[<"]GL/' \
        --include='*.cpp' --include='*.h' "$1/game"
}

echo "folder edges under $root:"
check_tree "$root" 20
status=$?
if gl_in_game "$root"; then
    echo "GL used under game/: draw through render/ instead"
    status=1
fi

# The check itself must notice a wrong edge and let an allowed one pass.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/render" "$scratch/arena" "$scratch/game" "$scratch/world"
printf '#include "world/world.h"\n#include "platform/check.h"\n' > "$scratch/render/scene.h"
printf '#include "render/gfx.h"\n#include "platform/ping.h"\n' > "$scratch/game/game.cpp"
if ! check_tree "$scratch" > "$scratch/good.log"; then
    echo "self-check: allowed edges were refused:"
    cat "$scratch/good.log"
    status=1
fi
printf '  #include <arena/arena.h>\n' > "$scratch/render/scene.cpp"
printf '#include "shell/menu.h"\n' > "$scratch/world/world.cpp"
check_tree "$scratch" > "$scratch/bad.log"
if [ "$(grep -c '^UPWARD' "$scratch/bad.log")" != 2 ]; then
    echo "self-check: two upward edges should have been found:"
    cat "$scratch/bad.log"
    status=1
fi

printf 'void f()\n{\n    glColor4f(1, 1, 1, 1);\n}\n' > "$scratch/game/game.cpp"
if ! gl_in_game "$scratch" > /dev/null; then
    echo "self-check: a GL call under game/ was not found"
    status=1
fi

[ $status = 0 ] && echo "include directions OK"
exit $status
