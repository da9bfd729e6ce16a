#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb: text selected in another program and pasted
# with the middle mouse button into an entry box is typed under the box's
# key rules, so the letters and the minus of "abc-9" are dropped and the
# pasted value replaces the old one.
set -u
bin=$1
command -v xclip >/dev/null || { echo "xclip is not installed"; exit 1; }
source "$(dirname "$0")/lib/session.sh"

xdotool key alt+c
wait_title " Capital Required"
xdotool key alt+c # Calculate: the grid holds results

# Another program holds the selection.
printf 'abc-9' | xclip -selection primary -loops 1 &
sleep 0.3

# The capital box lies at 270,540 twips, 1700 x 315, on a screen drawn
# 9480 x 6380 twips, centred in the window.
eval "$(xdotool getwindowgeometry --shell "$win")"
read -r x y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  s = w / 9480; if (h / 6380 < s) s = h / 6380
  ox = (w - 9480 * s) / 2; oy = (h - 6380 * s) / 2
  printf "%d %d\n", ox + 900 * s, oy + 697 * s }')
xdotool mousemove --window "$win" "$x" "$y" click 2
sleep 0.5

# The box's text, copied out with the keyboard.
xdotool key ctrl+a ctrl+c
sleep 0.3
shown=$(xclip -o -selection clipboard 2>/dev/null)
[ "$shown" = "9" ] || fail "the capital box reads '$shown' after the paste, expected '9'"

leave_program
