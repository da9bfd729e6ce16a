#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up of the end-to-end tests: a program that cannot connect to the
# display at its first start (as happened once on a loaded machine, after
# Xvfb had answered) is started once more and then shows its main menu.
set -u
real=$1
extra_scratch=$(mktemp -d)
bin=$extra_scratch/bin
mkdir -p "$bin"
# A first start that fails as Qt does when the display refuses it, then the
# real program.
cat >"$bin/tallimar" <<SCRIPT
#!/bin/sh
if [ ! -e "$extra_scratch/started" ]; then
  : >"$extra_scratch/started"
  echo "qt.qpa.xcb: could not connect to display \$DISPLAY" >&2
  exit 1
fi
exec "$real/tallimar" "\$@"
SCRIPT
chmod +x "$bin/tallimar"
source "$(dirname "$0")/lib/session.sh"

grep -q "could not connect to display $DISPLAY (status 1): starting it once more" "$work/app.log" \
  || fail "the second start was not said"
xdotool key alt+x
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program did not end"
wait "$app" || fail "the program ended with status $?"
app=
echo ok
