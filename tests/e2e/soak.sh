# Two levels of the scripted player's game (about twelve minutes of game
# time, a few minutes of real time) with the resident memory sampled every
# five seconds: in the second level, the median sample of its second half
# must stay within 5 % of the median of its first half (memory that grows
# with playing time fails; a peak of the driver's scratch, or a single step
# where something is seen for the first time, does not), with no GL error,
# no error line and a clean end.
# bench/soak.sh plays the long version (two whole games).
set -u
BUILD_DIR="$(dirname "${NOXA_RUN_DIR:?}")"
SAMPLE=5 SOAK_BASE=halves exec bash "$(dirname "$0")/../../bench/soak.sh" "$BUILD_DIR" 2
