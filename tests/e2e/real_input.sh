# Real keyboard input reaches the window: xdotool presses Escape.
. "$NOXA_E2E_LIB"

"$RUN_DIR/noxa" -window > out.txt 2> err.txt &
pid=$!
find_window
# Without a window manager the keyboard follows the pointer: move it onto
# the window and press Escape until the program has seen it.
for i in $(seq 1 40); do
  xdotool mousemove --window "$win" 100 100 key Escape 2>/dev/null
  sleep 0.25
  kill -0 $pid 2>/dev/null || break
done
if kill -0 $pid 2>/dev/null; then
  kill $pid
  fail "Escape did not end the program"
fi
wait $pid
code=$?
expect_code 0
echo "real input ok"
