# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts: a private Xvfb display, a copy of the
# program in a folder of its own (so no settings file of the build folder
# changes what it shows) with a scratch HOME, and helpers that wait for window
# titles and for the screen to change or settle, each with a time limit.
# Source it with the folder of the built program in $bin; it sets $win to the
# program's main window, focused, and $work to a scratch folder.
fail() {
  echo "FAILED (display ${DISPLAY:-none}): $*"
  [ -s "$work/app.log" ] && { echo "--- the program's output:"; tail -40 "$work/app.log"; }
  exit 1
}

work=$(mktemp -d)
# Xvfb takes the first free display itself and names it, so that tests run
# at the same time never share one.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  # The display is free again only once this server has gone: a test run
  # right after this one must not meet it half closed.
  [ -n "$app" ] && wait "$app" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
  # A script's own scratch files, made before it sourced this one.
  [ -n "${extra_scratch:-}" ] && rm -rf "$extra_scratch"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
display=:$(head -1 "$work/display")
export DISPLAY=$display
# A loaded machine can take a while to let clients in after Xvfb named its
# display: wait for a client's connection, up to 30 s.
for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null
xdpyinfo >/dev/null 2>&1 || fail "Xvfb named the display but takes no client: $(tail -3 "$work/xvfb.log")"

# Nothing the program writes (settings, PDF reports, chosen files) leaves
# the scratch folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_DOCUMENTS_DIR=$work/home/Documents XDG_RUNTIME_DIR=$work/run
export XDG_STATE_HOME=$work/home/.local/state
mkdir -p "$HOME/Documents" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The program reads its settings beside itself: run a copy in a folder of its own.
mkdir -p "$work/program"
cp "$bin/tallimar" "$work/program/"
cp "$bin"/*.hlp "$bin"/*.grs "$work/program/" 2>/dev/null

# Starts the program and waits for its main menu. A program that could not
# connect to the display although the server had answered (seen once on a
# loaded machine) is started once more; any other end is a failure.
start_program() {
  local attempt
  for attempt in 1 2; do
    local mark=0
    [ -f "$work/app.log" ] && mark=$(wc -l <"$work/app.log")
    "$work/program/tallimar" >>"$work/app.log" 2>&1 &
    app=$!
    win=
    for _ in $(seq 300); do
      win=$(xdotool search --onlyvisible --name "Tallimar Menu" 2>/dev/null | head -1)
      [ -n "$win" ] && break
      kill -0 "$app" 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$win" ] && break
    kill -0 "$app" 2>/dev/null && fail "the main window did not appear within 30 s"
    wait "$app"
    local status=$?
    app=
    if [ "$attempt" = 1 ] && tail -n +"$((mark + 1))" "$work/app.log" | grep -q "could not connect to display"; then
      echo "the program could not connect to display $DISPLAY (status $status): starting it once more" \
        | tee -a "$work/app.log"
      xdpyinfo >/dev/null 2>&1 || fail "the display stopped answering"
      sleep 1
      continue
    fi
    fail "the program ended with status $status before its main window appeared"
  done
  xdotool windowfocus --sync "$win"
  wait_title " Tallimar Menu"
}

wait_title() { # wait until the window is named $1
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "window title is '$(xdotool getwindowname "$win" 2>/dev/null)', expected '$1'"
}

snapshot() { xwd -root -silent | md5sum | cut -d' ' -f1; }

# The pictures a screen shows while it stands still: its checksums over a
# little more than one blink of the text cursor (a box with the focus shows
# two pictures in turn).
pictures() {
  local seen=" " now
  for _ in $(seq 12); do
    now=$(snapshot)
    [[ $seen == *" $now "* ]] || seen+="$now "
    sleep 0.1
  done
  echo "$seen"
}

# Waits until the screen shows a picture not among $1 (from pictures) and
# stands still, then prints its checksum; returns 1 after 10 s.
wait_new() {
  local known=" $1 " now last=
  for _ in $(seq 100); do
    now=$(snapshot)
    if [[ $known != *" $now "* ]]; then
      [ "$now" = "$last" ] && { echo "$now"; return 0; }
      last=$now
    fi
    sleep 0.1
  done
  return 1
}

# Waits until the screen shows exactly the picture $1; returns 1 after 10 s.
wait_same() {
  for _ in $(seq 100); do
    [ "$(snapshot)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# A report of the sanitizers in the program's output fails the test.
check_sanitizers() {
  if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/app.log" 2>/dev/null; then
    fail "the sanitizers reported a fault"
  fi
}

# From a calculator: back to the menu, leave the program, and check that it
# ended by itself with status 0.
leave_program() {
  xdotool key alt+x
  wait_title " Tallimar Menu"
  xdotool key alt+x
  for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  wait "$app"
  local status=$?
  app=
  check_sanitizers
  [ "$status" = 0 ] || fail "the program ended with status $status"
  echo "ok"
}
start_program
