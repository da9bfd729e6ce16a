#!/usr/bin/env bash
# The real program under Xvfb, driven by the keyboard alone: open "Amount of
# Capital Required" from the menu, type a term above the limit and close the
# message, calculate, return to the menu and leave the program.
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
before=$(snapshot)

# The focus starts in the capital box: Enter twice reaches the years box.
xdotool key Return Return 5 1 Return
for _ in $(seq 50); do
  help=$(xdotool search --onlyvisible --name "^Help$" 2>/dev/null | head -1)
  [ -n "$help" ] && break
  sleep 0.1
done
[ -n "$help" ] || fail "51 years did not bring the 50-year message"
xdotool windowfocus --sync "$help" 2>/dev/null
xdotool key Return
for _ in $(seq 50); do
  [ -z "$(xdotool search --onlyvisible --name '^Help$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^Help$' 2>/dev/null)" ] || fail "the message did not close"
xdotool windowfocus --sync "$win"

xdotool key alt+c
sleep 0.5
after=$(snapshot)
[ "$before" != "$after" ] || fail "Calculate did not change the screen"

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
