#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, driven by the keyboard alone: start a new
# ledger, add a fund and three records (bought, sold, cash dividend), save
# it, work out the current value of the fund, open its chart, and print the
# table, which without a printer becomes a PDF file in the documents folder.
set -u
bin=$1
export LC_ALL=C # dates typed in the C locale's short form, M/D/YYYY
source "$(dirname "$0")/lib/session.sh"
source "$(dirname "$0")/lib/dialogs.sh"
source "$(dirname "$0")/lib/ledger.sh"

documents=$HOME/Documents

open_record_entry
type_acme_bought_and_sold
# "Add Record" again: a cash dividend.
xdotool key alt+a
sleep 0.3
enter C 9/30/1997 18 ""
sleep 0.5

xdotool key alt+x
wait_title " Investment Management Menu"
xdotool key alt+s
answer "Save As" "$documents/Entered.KVS"
file_saved "$documents/Entered.KVS" || fail "the new ledger was not saved"
expected=$(printf '%s\r\n' '3,1,"All Records","31"' '"Acme Tools"," 1"' \
  '1,42.5,100,35,0,4285,"B",#1995-03-14#' \
  '1,50,-40,30,0,-1970,"S",#1997-02-10#' \
  '1,0,0,0,18,-18,"C",#1997-09-30#')
[ "$(cat "$documents/Entered.KVS")" == "$expected" ] \
  || fail "the saved ledger is not the three records typed: $(od -c "$documents/Entered.KVS" | head -12)"

# The current value at 60 a share: 60 shares, 3,600.00.
xdotool key alt+c
wait_title " Current Prices"
sleep 0.3
xdotool key Down Up
enter 60
xdotool key alt+c
wait_title " Current Value of all Funds"
chart_and_back " Current Value of all Funds"

print_to_pdf "Entered by keyboard"
grep -q "Entered by keyboard" <<<"$text" || fail "the PDF does not hold the header line"
grep -q "Acme Tools (100%)" <<<"$text" || fail "the PDF does not name the fund with its share"
grep -q "3,600.00" <<<"$text" || fail "the PDF does not hold the current total 3,600.00: $text"
answer "Help" ""

xdotool key alt+x
wait_title " Investment Management Menu"
leave_program
