# Two levels of the scripted player's game (about twelve minutes of game
# time, a few minutes of real time) with the resident memory sampled every
# five seconds: after the first level it must stay within 5 % of its size
# then, with no GL error, no error line and a clean end. bench/soak.sh plays
# the long version (two whole games).
set -u
BUILD_DIR="$(dirname "${NOXA_RUN_DIR:?}")"
SAMPLE=5 exec bash "$(dirname "$0")/../../bench/soak.sh" "$BUILD_DIR" 2
