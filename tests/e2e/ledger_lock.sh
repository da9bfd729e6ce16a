#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb with a ledger open, and tallimar-cli saving
# onto it: the command is refused while the window holds the lock, --force
# saves all the same, and the window's next save asks before it writes over
# the command's records ("Cancel" keeps them, "Save over it" replaces them).
# Leaving the manager takes the lock away.
set -u
bin=$1
source "$(dirname "$0")/lib/session.sh"
source "$(dirname "$0")/lib/dialogs.sh"
source "$(dirname "$0")/lib/ledger.sh"

copy_sample_ledger
statement=$bin/samples/Broker.ofx
lock=$(dirname "$ledger")/.$(basename "$ledger").lock

xdotool key alt+i
wait_title " Investment Management Menu"
sleep 0.3
xdotool key Return
answer "Open" "$ledger"
for _ in $(seq 50); do [ -f "$lock" ] && break; sleep 0.1; done
[ "$(head -1 "$lock" 2>/dev/null)" = "$app" ] || fail "the window holds no lock of the open ledger"

"$bin/tallimar-cli" import "$statement" --into "$ledger" --save "$ledger" >/dev/null 2>"$work/cli.err"
status=$?
[ "$status" = 2 ] || fail "a save onto the open ledger exited $status"
grep -q "^$ledger is open in another window of Tallimar (" "$work/cli.err" \
  || fail "the refusal says: $(cat "$work/cli.err")"
cmp -s "$sample" "$ledger" || fail "the refused save changed the ledger"

"$bin/tallimar-cli" import "$statement" --into "$ledger" --save "$ledger" --force >/dev/null \
  || fail "--force did not save"
cp "$ledger" "$work/imported.KVS"
cmp -s "$sample" "$ledger" && fail "--force saved nothing"

# The window sorts its own copy and saves it over the file: it asks first.
# Tab leads from "Open a File from Disk", which has the focus after the
# open, to "Sort Records".
xdotool key Tab Tab Tab Tab Tab Return
sleep 0.5
xdotool key alt+s
answer "Save As" "$ledger"
question=$(window_named " Tallimar") || fail "no question before saving over the changed ledger"
xdotool windowfocus --sync "$question" 2>/dev/null
xdotool key Escape
window_gone " Tallimar" || fail "the question did not close"
xdotool windowfocus --sync "$win"
cmp -s "$work/imported.KVS" "$ledger" || fail "Cancel saved over the command's records"

xdotool key alt+s
answer "Save As" "$ledger"
answer " Tallimar" "" # "Save over it"
for _ in $(seq 50); do cmp -s "$work/imported.KVS" "$ledger" || break; sleep 0.1; done
cmp -s "$work/imported.KVS" "$ledger" && fail "Save over it did not save"
"$bin/tallimar-cli" ledger "$sample" --sort --save "$work/sorted.KVS" >/dev/null
cmp -s "$work/sorted.KVS" "$ledger" || fail "the saved ledger is not the window's: $(diff <(od -c "$work/sorted.KVS") <(od -c "$ledger") | head -5)"

leave_program
[ -e "$lock" ] && fail "the lock outlived the manager"
echo "ok"
