#!/usr/bin/env bash
# The real program under Xvfb, driven by the keyboard alone: calculate the
# capital required, open its chart, turn it to 3D and back, leave the chart
# for the calculator with its table as it was, and return to the menu.
set -u
bin=$1
fail() { echo "FAILED: $*"; exit 1; }

display=
for n in $(seq 91 140); do
  if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then display=:$n; break; fi
done
[ -n "$display" ] || fail "no free X display"
work=$(mktemp -d)
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null
sleep 0.5

# The program reads its settings beside itself: run a copy in a folder of its own.
cp "$bin/tallimar" "$work/"
cp "$bin"/*.hlp "$bin"/*.grs "$work/" 2>/dev/null
"$work/tallimar" >"$work/app.log" 2>&1 &
app=$!

wait_title() { # wait until the window is named $1
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "window title is '$(xdotool getwindowname "$win" 2>/dev/null)', expected '$1'"
}
snapshot() { xwd -root -silent | md5sum | cut -d' ' -f1; }

win=$(xdotool search --sync --onlyvisible --name "Tallimar Menu" 2>/dev/null | head -1)
[ -n "$win" ] || fail "the main window did not appear"
xdotool windowfocus --sync "$win"
wait_title " Tallimar Menu"

xdotool key alt+c
wait_title " Capital Required"
sleep 0.3
xdotool key alt+c
sleep 0.5
table=$(snapshot)
# The table as the calculator shows it: the window above its button row.
eval "$(xdotool getwindowgeometry --shell "$win")"
table_area="${WIDTH}x$((HEIGHT * 90 / 100))+$X+$Y"
xwd -root -silent >"$work/table.xwd"

# The chart keeps the calculator's caption.
xdotool key alt+s
sleep 0.5
chart=$(snapshot)
[ "$chart" != "$table" ] || fail "Show Graph did not open the chart"
wait_title " Capital Required"
xdotool key alt+3
sleep 0.5
threeD=$(snapshot)
[ "$threeD" != "$chart" ] || fail "Show Graph in 3D did not change the chart"
xdotool key alt+2
sleep 0.5
[ "$(snapshot)" != "$threeD" ] || fail "Show Graph in 2D did not change the chart"
xdotool key alt+3
sleep 0.5
[ "$(snapshot)" = "$threeD" ] || fail "the 3D chart did not come back the same"

xdotool key alt+x
sleep 0.5
wait_title " Capital Required"
# The same table, give or take the blink of the text cursor in a box (the
# focus is back on "Show Graph").
xwd -root -silent >"$work/back.xwd"
if command -v compare >/dev/null; then
  changed=$(compare -metric AE "$work/table.xwd[$table_area]" "$work/back.xwd[$table_area]" null: 2>&1)
  [ "${changed%% *}" -lt 60 ] 2>/dev/null ||
    fail "the calculator did not come back with its table ($changed pixels differ)"
fi

xdotool key alt+x
wait_title " Tallimar Menu"
xdotool key alt+x
for _ in $(seq 50); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program did not end"
wait "$app"
status=$?
app=
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "ok"
