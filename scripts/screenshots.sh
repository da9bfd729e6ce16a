#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures under docs/ with the real program under Xvfb:
# the main menu, the savings calculator with its results, and its chart.
# Usage: scripts/screenshots.sh [BUILD_BIN_FOLDER]  (build/bin)
set -u
cd "$(dirname "$0")/.."
docs=$PWD/docs
bin=$(cd "${1:-build/bin}" && pwd)
source tests/e2e/lib/session.sh
mkdir -p "$docs"

# The program's window alone, as a PNG.
shot() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xwd -root -silent | convert xwd:- -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage \
    -strip "png:$docs/$1" || fail "could not make $1"
  echo "docs/$1 (${WIDTH}x${HEIGHT})"
}

# The window as it first opens; the menu as the user sees it.
sleep 1
shot main-menu.png
xdotool key alt+s
wait_title " Investment Growth Calculations"
before=$(pictures)
xdotool key alt+c
wait_new "$before" >/dev/null || fail "Calculate did not fill the table"
shot savings.png
table=$(pictures)
xdotool key alt+s
wait_new "$table" >/dev/null || fail "Show Graph did not open the chart"
shot savings-chart.png
xdotool key alt+x
wait_new "$(pictures)" >/dev/null
leave_program
