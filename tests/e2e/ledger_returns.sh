#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, driven by the keyboard: the current value of
# the sample ledger at 20 for every fund, then what each fund earned a year
# valued on a typed date, its Quick Help, its chart and its printout, which
# without a printer becomes a PDF file in the documents folder.
set -u
bin=$1
source "$(dirname "$0")/lib/session.sh"
source "$(dirname "$0")/lib/dialogs.sh"
source "$(dirname "$0")/lib/ledger.sh"

copy_sample_ledger
current_value_of_sample_at_20 "$ledger"
sleep 0.3

# The date form offers today's date, selected: the typed date replaces it.
xdotool key alt+r
answer "Input" "12/20/2026" 2
wait_title " Annualized Return of all Funds"
sleep 0.3
[ -n "${TALLIMAR_SHOTS:-}" ] && import -window root "$TALLIMAR_SHOTS/returns.png"
xdotool key alt+h
sleep 0.5
[ -n "${TALLIMAR_SHOTS:-}" ] && import -window root "$TALLIMAR_SHOTS/returns-help.png"
xdotool key alt+h
sleep 0.3

xdotool key alt+s
sleep 1
[ -n "${TALLIMAR_SHOTS:-}" ] && import -window root "$TALLIMAR_SHOTS/returns-chart.png"
xdotool key alt+x
wait_title " Annualized Return of all Funds"
sleep 0.3

print_to_pdf "Sample returns"
grep -q "Annualized Return of all Funds on 12/20/2026." <<<"$text" \
  || fail "the PDF does not hold the returns report"
grep -q "Sample returns" <<<"$text" || fail "the PDF does not hold the header line"
grep -Eq "Total:" <<<"$text" || fail "the PDF has no totals"
grep -Eq "205\.17% +4\.66%" <<<"$text" || fail "the PDF does not show the total returns"
answer "Help" ""

# Back to the current values, then to the manager menu.
xdotool key alt+v
wait_title " Current Value of all Funds"
xdotool key alt+x
wait_title " Investment Management Menu"
leave_program
