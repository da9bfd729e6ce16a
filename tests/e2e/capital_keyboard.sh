#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, driven by the keyboard alone: open "Amount of
# Capital Required" from the menu, type a term above the limit and close the
# message, calculate, return to the menu and leave the program.
set -u
bin=$1
source "$(dirname "$0")/lib/session.sh"

# The window's class is the one the desktop entry names, so that a desktop
# ties the window to its launcher.
entry=$(dirname "$0")/../../data/desktop/org.tallimar.Tallimar.desktop
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || fail "the desktop entry names no StartupWMClass"
xprop -id "$win" WM_CLASS | grep -q "= \"[^\"]*\", \"$class\"\$" \
  || fail "the window's $(xprop -id "$win" WM_CLASS) is not the entry's $class"

xdotool key alt+c
wait_title " Capital Required"
before=$(pictures)

# The focus starts in the capital box: Enter twice reaches the years box.
xdotool key Return Return 5 1 Return
help=
for _ in $(seq 100); do
  help=$(xdotool search --onlyvisible --name "^Help$" 2>/dev/null | head -1)
  [ -n "$help" ] && break
  sleep 0.1
done
[ -n "$help" ] || fail "51 years did not bring the 50-year message"
xdotool windowfocus --sync "$help" 2>/dev/null
xdotool key Return
for _ in $(seq 100); do
  [ -z "$(xdotool search --onlyvisible --name '^Help$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^Help$' 2>/dev/null)" ] || fail "the message did not close"
xdotool windowfocus --sync "$win"

xdotool key alt+c
wait_new "$before" >/dev/null || fail "Calculate did not change the screen"

leave_program
