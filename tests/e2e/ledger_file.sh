#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, driven by the keyboard: open the sample
# ledger through the chooser, sort it, display its first fund and that
# fund's current value, and save it under a new name. The saved file must
# be the sample sorted, byte for byte as the command-line program sorts it.
set -u
bin=$1
source "$(dirname "$0")/lib/session.sh"
source "$(dirname "$0")/lib/dialogs.sh"
source "$(dirname "$0")/lib/ledger.sh"

copy_sample_ledger
documents=$HOME/Documents
# What the sorted sample looks like, and the name of its first fund then.
"$bin/tallimar-cli" ledger "$sample" --sort --save "$work/sorted.KVS" >/dev/null \
  || fail "the command-line program did not sort the sample"
first=$(sed -n 2p "$work/sorted.KVS" | sed 's/^"\([^"]*\)".*/\1/' | iconv -f WINDOWS-1252 -t UTF-8)

xdotool key alt+i
wait_title " Investment Management Menu"
sleep 0.3
# "Open a File from Disk" has the focus when the menu opens.
xdotool key Return
answer "Open" "$ledger"

# Tab leads from "Open a File from Disk" down the left column and on to
# "Save Current File to Disk" and "Sort Records".
xdotool key Tab Tab Tab Tab Tab Return
sleep 0.5

xdotool key alt+d
answer "Select Fund to Display" ""
wait_title "$first"
# The price form: Enter moves from the price to its OK button, which the
# second Enter presses.
xdotool key alt+c
answer "Input " "15" 2
xdotool key alt+x
wait_title " Investment Management Menu"

xdotool key alt+s
answer "Save As" "$documents/Mine.KVS"
file_saved "$documents/Mine.KVS" || fail "no file was saved in the documents folder"
cmp -s "$work/sorted.KVS" "$documents/Mine.KVS" \
  || fail "the saved ledger is not the sorted sample: $(diff <(od -c "$work/sorted.KVS") <(od -c "$documents/Mine.KVS") | head -5)"
cmp -s "$sample" "$ledger" || fail "the sample was changed"

# Saved: leaving the manager asks nothing.
leave_program
