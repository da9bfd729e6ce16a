#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, driven by the keyboard alone: calculate the
# capital required, open its chart, turn it to 3D and back, leave the chart
# for the calculator with its table as it was, and return to the menu.
set -u
bin=$1
source "$(dirname "$0")/lib/session.sh"

xdotool key alt+c
wait_title " Capital Required"
empty=$(pictures)
xdotool key alt+c
wait_new "$empty" >/dev/null || fail "Calculate did not fill the table"
table=$(pictures)
# The table as the calculator shows it: the window above its button row.
eval "$(xdotool getwindowgeometry --shell "$win")"
table_area="${WIDTH}x$((HEIGHT * 90 / 100))+$X+$Y"
xwd -root -silent >"$work/table.xwd"

# The chart keeps the calculator's caption.
xdotool key alt+s
chart=$(wait_new "$table") || fail "Show Graph did not open the chart"
wait_title " Capital Required"
xdotool key alt+3
threeD=$(wait_new "$chart") || fail "Show Graph in 3D did not change the chart"
xdotool key alt+2
wait_new "$threeD" >/dev/null || fail "Show Graph in 2D did not change the chart"
xdotool key alt+3
wait_same "$threeD" || fail "the 3D chart did not come back the same"

xdotool key alt+x
wait_title " Capital Required"
wait_new "$threeD" >/dev/null || fail "leaving the chart did not show the calculator"
# The same table, give or take the blink of the text cursor in a box (the
# focus is back on "Show Graph").
xwd -root -silent >"$work/back.xwd"
if command -v compare >/dev/null; then
  changed=$(compare -metric AE "$work/table.xwd[$table_area]" "$work/back.xwd[$table_area]" null: 2>&1)
  [ "${changed%% *}" -lt 60 ] 2>/dev/null ||
    fail "the calculator did not come back with its table ($changed pixels differ)"
fi

leave_program
