# SPDX-License-Identifier: GPL-3.0-or-later
# Dialogs of the real program under Xvfb and the files they save, sourced
# after session.sh. With no window manager a new dialog does not take the
# keyboard by itself: answer gives it the focus, types, presses Enter and
# gives the focus back to the program's window once the dialog has gone.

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
# Types into a dialog named $1 and presses Enter ($3 times, once unless
# said); waits until it has gone.
answer() { # $1 caption, $2 text, $3 Enter presses
  local dialog
  dialog=$(window_named "$1") || fail "the dialog '$1' did not open"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  [ -n "$2" ] && xdotool type --delay 20 "$2"
  for _ in $(seq "${3:-1}"); do xdotool key Return; sleep 0.1; done
  window_gone "$1" || fail "the dialog '$1' did not close"
  xdotool windowfocus --sync "$win"
}
file_saved() { # waits for the file $1
  for _ in $(seq 100); do
    [ -f "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits for the PDF file a printout became without a printer and prints the
# text of its pages.
report_pdf_text() {
  local pdf
  for _ in $(seq 100); do
    ls "$HOME"/Documents/Tallimar-report-*.pdf >/dev/null 2>&1 && break
    sleep 0.1
  done
  pdf=$(ls "$HOME"/Documents/Tallimar-report-*.pdf 2>/dev/null | head -1)
  [ -n "$pdf" ] || fail "no PDF file of the report in the documents folder"
  pdftotext -layout "$pdf" - 2>/dev/null
}
# Prints the screen's report with the header line $1, without a printer,
# and sets $text to the text of the PDF file it became. Enter moves from
# the header line to its OK button, which the second Enter presses.
print_to_pdf() {
  xdotool key alt+p
  answer "Input" "$1" 2
  text=$(report_pdf_text)
}

# From the main menu: a ledger opened in the investment manager, a price of
# 20 typed for every fund, and the current value of all funds shown.
# $1: the ledger (a copy of the sample, so that nothing touches the original).
current_value_of_sample_at_20() {
  local funds
  funds=$(head -1 "$1" | cut -d, -f2)
  xdotool key alt+i
  wait_title " Investment Management Menu"
  sleep 0.3
  xdotool key Return
  answer "Open" "$1"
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
}
