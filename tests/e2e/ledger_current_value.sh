#!/usr/bin/env bash
# The real program under Xvfb, driven by the keyboard: open the sample
# ledger, type a price of 20 for every fund, work out the current value of
# all funds, open its chart and come back, and print the table, which
# without a printer becomes a PDF file in the documents folder.
set -u
bin=$1
source "$(dirname "$0")/lib/session.sh"

window_named() { # waits for a visible window named exactly $1 and prints its id
  local id=
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
window_gone() {
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}
answer() { # $1 caption, $2 text, $3 Enter presses (once unless said)
  local dialog
  dialog=$(window_named "$1") || fail "the dialog '$1' did not open"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  [ -n "$2" ] && xdotool type --delay 20 "$2"
  for _ in $(seq "${3:-1}"); do xdotool key Return; sleep 0.1; done
  window_gone "$1" || fail "the dialog '$1' did not close"
  xdotool windowfocus --sync "$win"
}

sample=$bin/samples/DtaSampl.KVS
[ -f "$sample" ] || fail "no sample ledger at $sample"
mkdir -p "$work/program/samples"
cp "$sample" "$work/program/samples/"
documents=$HOME/Documents
funds=$(head -1 "$sample" | cut -d, -f2)

xdotool key alt+i
wait_title " Investment Management Menu"
sleep 0.3
xdotool key Return
answer "Open" "$work/program/samples/DtaSampl.KVS"

xdotool key alt+c
wait_title " Current Prices"
sleep 0.3
# Down and Up choose the first price cell; Enter moves to the next fund.
xdotool key Down Up
for _ in $(seq "$funds"); do
  xdotool type --delay 20 "20"
  xdotool key Return
done
xdotool key alt+c
wait_title " Current Value of all Funds"

xdotool key alt+s
sleep 1
xdotool key alt+x
wait_title " Current Value of all Funds"
sleep 0.3

xdotool key alt+p
# Enter moves from the header line to its OK button, which the second
# Enter presses. Without a printer a message names the PDF file written.
answer "Input" "Sample at 20" 2
 a message names the PDF file written.
for _ in $(seq 100); do
  ls "$documents"/Tallimar-report-*.pdf >/dev/null 2>&1 && break
  sleep 0.1
done
pdf=$(ls "$documents"/Tallimar-report-*.pdf 2>/dev/null | head -1)
[ -n "$pdf" ] || fail "no PDF file of the report in the documents folder"
text=$(pdftotext -layout "$pdf" - 2>/dev/null)
grep -q "Current Value of all Funds." <<<"$text" || fail "the PDF does not hold the current value report"
grep -q "Sample at 20" <<<"$text" || fail "the PDF does not hold the header line"
answer "Help" ""

xdotool key alt+x
wait_title " Investment Management Menu"
leave_program
