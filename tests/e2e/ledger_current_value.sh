#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, driven by the keyboard: open the sample
# ledger, type a price of 20 for every fund, work out the current value of
# all funds, open its chart and come back, and print the table, which
# without a printer becomes a PDF file in the documents folder.
set -u
bin=$1
source "$(dirname "$0")/lib/session.sh"
source "$(dirname "$0")/lib/dialogs.sh"
source "$(dirname "$0")/lib/ledger.sh"

copy_sample_ledger
documents=$HOME/Documents
current_value_of_sample_at_20 "$ledger"

xdotool key alt+s
sleep 1
xdotool key alt+x
wait_title " Current Value of all Funds"
sleep 0.3

xdotool key alt+p
# Enter moves from the header line to its OK button, which the second
# Enter presses. Without a printer a message names the PDF file written.
answer "Input" "Sample at 20" 2
text=$(report_pdf_text)
grep -q "Current Value of all Funds." <<<"$text" || fail "the PDF does not hold the current value report"
grep -q "Sample at 20" <<<"$text" || fail "the PDF does not hold the header line"
answer "Help" ""

xdotool key alt+x
wait_title " Investment Management Menu"
leave_program
