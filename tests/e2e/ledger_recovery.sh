#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, killed while a typed ledger is unsaved: the
# records typed are kept in the state folder as they are stored, the next
# start offers them on the main menu, and the ledger opened from there and
# saved is byte for byte the one saved when the same records are typed
# without the kill. A clean exit leaves nothing to recover.
set -u
bin=$1
export LC_ALL=C # dates typed in the C locale's short form, M/D/YYYY
source "$(dirname "$0")/lib/session.sh"
source "$(dirname "$0")/lib/dialogs.sh"
source "$(dirname "$0")/lib/ledger.sh"

documents=$HOME/Documents
recovery=$XDG_STATE_HOME/tallimar/recovery
# From the main menu: a new fund and two records, back on the manager menu.
type_ledger() {
  open_record_entry
  type_acme_bought_and_sold
  xdotool key alt+x
  wait_title " Investment Management Menu"
}

type_ledger
copy=$recovery/ledger-$app.recovery
for _ in $(seq 100); do
  grep -q -- '-1970,"S"' "$copy" 2>/dev/null && break
  sleep 0.1
done
grep -q -- '-1970,"S"' "$copy" 2>/dev/null || fail "no recovery copy of the typed records in $recovery"

kill -KILL "$app"
wait "$app" 2>/dev/null
app=
[ -f "$copy" ] || fail "the kill took the recovery copy with it"

start_program
# The menu offers the copy; "Open it" opens it in the manager.
xdotool key alt+o
wait_title " Investment Management Menu"
xdotool key alt+s
answer "Save As" "$documents/Recovered.KVS"
file_saved "$documents/Recovered.KVS" || fail "the recovered ledger was not saved"
for _ in $(seq 50); do
  [ -z "$(ls -A "$recovery")" ] && break
  sleep 0.1
done
[ -z "$(ls -A "$recovery")" ] || fail "the save left recovery copies: $(ls "$recovery")"

# The same records typed again, without a kill.
xdotool key alt+x
wait_title " Tallimar Menu"
type_ledger
xdotool key alt+s
answer "Save As" "$documents/Typed.KVS"
file_saved "$documents/Typed.KVS" || fail "the typed ledger was not saved"
cmp "$documents/Recovered.KVS" "$documents/Typed.KVS" \
  || fail "the recovered ledger differs: $(od -c "$documents/Recovered.KVS" | head -12)"

leave_program
[ -z "$(ls -A "$recovery")" ] || fail "a clean exit left recovery copies: $(ls "$recovery")"
