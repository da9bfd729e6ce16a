# Shared by the end-to-end scripts: a private Xvfb display, a copy of the
# program in a folder of its own (so no settings file of the build folder
# changes what it shows), and small helpers to wait for window titles.
# Source it with the folder of the built program in $bin; it sets $win to the
# program's main window, focused, and $work to a scratch folder.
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


# From a calculator: back to the menu, leave the program, and check that it
# ended by itself with status 0.
leave_program() {
  xdotool key alt+x
  wait_title " Tallimar Menu"
  xdotool key alt+x
  for _ in $(seq 50); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  wait "$app"
  local status=$?
  app=
  [ "$status" = 0 ] || fail "the program ended with status $status"
  echo "ok"
}
