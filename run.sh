#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the program needs, builds it (without the tests, benchmarks
# and fuzzers, which ./test.sh adds), and starts Tallimar.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'TEXT'
Tallimar is a desktop program and needs a graphical display, and none is set
(neither DISPLAY nor WAYLAND_DISPLAY). Start ./run.sh from a terminal of your
desktop session, or give it a display:
  DISPLAY=:0 ./run.sh          the display of a desktop session on this machine
  ssh -X HOST, then ./run.sh   the display of the machine you log in from
  xvfb-run ./run.sh            an invisible display (Debian package xvfb)
tallimar-cli (build/bin/tallimar-cli, once built) runs the same calculations
without a display.
TEXT
  exit 1
fi
install_missing_packages program
build_program
exec build/bin/tallimar "$@"
