#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, driven by the keyboard: type a small
# net-worth statement, calculate, save it through the file chooser, spoil
# the sheets, open the file again through the chooser and save it under a
# second name: both files must hold the same statement, byte for byte.
set -u
bin=$1
source "$(dirname "$0")/lib/session.sh"
source "$(dirname "$0")/lib/dialogs.sh"

documents=$HOME/Documents
xdotool key alt+n
wait_title " Net Worth"
sleep 0.3

# Down and Up choose the first name cell of the assets sheet.
xdotool key Down Up
xdotool type --delay 20 "House"
xdotool key Right
xdotool type --delay 20 "250000"
xdotool key Return Left
xdotool type --delay 20 "Car, blue"
xdotool key Right
xdotool type --delay 20 "12000.5"
xdotool key Return Left
xdotool type --delay 20 "Sub Total"
# The liabilities sheet: Tab leads to it.
xdotool key Tab Down Up
xdotool type --delay 20 "Mortgage"
xdotool key Right
xdotool type --delay 20 "180000"
xdotool key alt+c
sleep 0.3

xdotool key alt+s
answer "Save As" "Family.KVW"
file_saved "$documents/Family.KVW" || fail "no file was saved in the documents folder"
expected=$(printf '3,1\r\n"House",250000,"Mortgage",180000\r\n"Car, blue",12000.5,,\r\n"Sub Total",262000.5,,\r\n')
[ "$(head -c ${#expected} "$documents/Family.KVW")" = "$expected" ] \
  || fail "the file begins $(head -4 "$documents/Family.KVW" | od -c | head -5)"
[ "$(wc -l < "$documents/Family.KVW")" = 32 ] || fail "the file does not have 32 lines"

# Spoil the first name, then open the file again: the chooser proposes it.
xdotool key Down Up
xdotool type --delay 20 "Spoilt"
xdotool key alt+o
chooser=$(window_named "Open") || fail "the open chooser did not appear"
xdotool windowfocus --sync "$chooser" 2>/dev/null
xdotool key Return
window_gone "Open" || fail "the open chooser did not close"
xdotool windowfocus --sync "$win"

xdotool key alt+s
answer "Save As" "Again.KVW"
file_saved "$documents/Again.KVW" || fail "the opened statement was not saved again"
cmp -s "$documents/Family.KVW" "$documents/Again.KVW" \
  || fail "the statement opened again differs: $(diff <(od -c "$documents/Family.KVW") <(od -c "$documents/Again.KVW") | head -5)"

leave_program
