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

chart_and_back " Current Value of all Funds"

# Without a printer a message names the PDF file written.
print_to_pdf "Sample at 20"
grep -q "Current Value of all Funds." <<<"$text" || fail "the PDF does not hold the current value report"
grep -q "Sample at 20" <<<"$text" || fail "the PDF does not hold the header line"
answer "Help" ""

xdotool key alt+x
wait_title " Investment Management Menu"
leave_program
