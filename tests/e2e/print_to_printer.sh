#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb prints a savings report and its chart through
# "To Printer" twice: first with no printer (each printout becomes a PDF file
# in the documents folder, on A4), then on a printer of a scheduler of the
# test's own, whose queue holds Letter paper and writes its jobs to a file.
# Each job must be on Letter, complete, and hold the pages of its PDF, alike
# in text and in picture. Then the queue refuses jobs: the report becomes a
# PDF file again, and a message says so. Last Ctrl+P prints through the print
# dialog, and a report held by the paused queue is reported.
set -u
bin=$1
skip=77

if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
  echo "SKIPPED: cupsd or lpadmin is not installed (the cups and cups-client packages)"
  exit $skip
fi
for tool in pdfinfo pdftotext pdftoppm compare; do
  command -v $tool >/dev/null || { echo "FAILED: $tool is not installed"; exit 1; }
done

# No printer for the first run: a scheduler address where none listens.
export CUPS_SERVER=/nonexistent/tallimar-no-printer.sock
export LANG=C.UTF-8 LC_ALL=
source "$(dirname "$0")/lib/session.sh"
source "$(dirname "$0")/lib/cups.sh"
trap 'stop_cups; cleanup' EXIT

window_gone() { # waits until the window with id $1 is no longer shown
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "." 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
# Waits for a window named $1, types the text $2 and the keys $3.. into it,
# and waits until it closes.
answer() {
  local name=$1 text=$2 id=
  shift 2
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "the window '$name' did not appear"
  xdotool windowfocus --sync "$id" 2>/dev/null
  [ -n "$text" ] && xdotool type --delay 20 "$text"
  xdotool key "$@"
  window_gone "$id" || fail "the window '$name' did not close"
  xdotool windowfocus --sync "$win"
}
no_window() { # no window named $1 is shown
  sleep 0.5
  [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]
}

# From the menu: calculate 50 years of savings, print the report (two
# pages) with a header line, then the chart in colour; $1 is "pdf" when each printout ends with
# the message naming its file, else the name of a function run after each
# printout.
print_savings() {
  xdotool key alt+s
  wait_title " Investment Growth Calculations"
  local empty
  empty=$(pictures)
  # Enter leads from box to box; the sixth is the time in years.
  xdotool key Return Return Return Return Return
  xdotool type --delay 20 "50"
  xdotool key alt+c
  wait_new "$empty" >/dev/null || fail "Calculate did not fill the table"
  local table
  table=$(pictures)
  xdotool key alt+p
  # Enter leaves the header box for "Continue Printout", Enter again prints.
  answer "Input" "Test run" Return Return
  if [ "$1" = pdf ]; then answer "Help" "" Return; else "$1" report; fi

  xdotool key alt+s
  wait_new "$table" >/dev/null || fail "Show Graph did not open the chart"
  xdotool key alt+t
  answer "Help" "" Return # Continue with Printout: Yes
  answer "Help" "" Return # Print in Color: Yes
  if [ "$1" = pdf ]; then answer "Help" "" Return; else "$1" chart; fi
  local chart
  chart=$(pictures)
  xdotool key alt+x
  wait_new "$chart" >/dev/null || fail "Exit to Menu did not leave the chart"
  leave_program
}

# The first run: the PDF files in the documents folder.
print_savings pdf
report_pdf=$(ls "$HOME"/Documents/Tallimar-report-*.pdf 2>/dev/null | head -1)
chart_pdf=$(ls "$HOME"/Documents/Tallimar-chart-*.pdf 2>/dev/null | head -1)
[ -f "$report_pdf" ] || fail "no printer: the report was not saved as a PDF file"
[ -f "$chart_pdf" ] || fail "no printer: the chart was not saved as a PDF file"
mv "$report_pdf" "$work/report.pdf" && report_pdf=$work/report.pdf
mv "$chart_pdf" "$work/chart.pdf" && chart_pdf=$work/chart.pdf

# The second run: the scheduler's queue is the default printer, with
# Letter paper where the PDF files have A4.
pdfinfo "$report_pdf" | grep -q "(A4)" || fail "the PDF file is not on A4: $(pdfinfo "$report_pdf" | grep "Page size")"
start_cups
set_cups_paper Letter
jobs_done=0
keep_job() { # waits for the job of the printout $1 and keeps what the queue wrote
  jobs_done=$((jobs_done + 1))
  wait_for_job $jobs_done
  cp "$cups_output" "$work/$1.prn" || fail "the queue wrote no file for the $1"
  no_window "Help" || fail "printing the $1 on the printer showed a message"
}
start_program
print_savings keep_job
# The program found the queue as its printer: no PDF file this time.
[ -z "$(ls "$HOME"/Documents/ 2>/dev/null)" ] ||
  fail "with a printer the program still wrote a PDF file: $(ls "$HOME"/Documents/)"

# Both jobs went out on the printer's own paper.
for kind in report chart; do
  pdfinfo "$work/$kind.prn" | grep -q "Page size: *612 x 792 pts" ||
    fail "the $kind was printed on $(pdfinfo "$work/$kind.prn" | grep "Page size"), not on the queue's Letter"
done
media=$(awk '{ print $(NF-1) }' "$cups_dir/log/page_log" | sort -u)
[ "$media" = Letter ] || fail "the jobs asked for the media '$media', not the queue's Letter"

# Same pages, same text, same pictures.
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
for kind in report chart; do
  eval "pdf=\$${kind}_pdf"
  printed=$work/$kind.prn
  [ -n "$(pages "$printed")" ] || fail "the printer's output of the $kind is no document: $(file -b "$printed")"
  [ "$(pages "$printed")" = "$(pages "$pdf")" ] ||
    fail "the printer wrote $(pages "$printed") pages of the $kind, the PDF file has $(pages "$pdf")"
  pdftotext "$pdf" "$work/$kind.pdf.txt"
  pdftotext "$printed" "$work/$kind.prn.txt"
  cmp -s "$work/$kind.pdf.txt" "$work/$kind.prn.txt" ||
    fail "the printed $kind's text differs from the PDF file's: $(diff "$work/$kind.pdf.txt" "$work/$kind.prn.txt" | head -5)"
  pdftoppm -r 40 -png "$pdf" "$work/$kind-pdf"
  pdftoppm -r 40 -png "$printed" "$work/$kind-prn"
  for page in "$work/$kind-pdf"-*.png; do
    other=${page/-pdf-/-prn-}
    [ -f "$other" ] || fail "the printed $kind lacks page ${page##*-}"
    # The printer's paper has its own margins, so the lines stand a little
    # closer: both pages are cut to their printing and drawn at half the
    # size of the PDF file's, where a pixel differs when its grey is well off.
    # A landscape page comes out of the printer on upright paper, turned.
    read -r w h < <(identify -format "%w %h" "$page")
    read -r pw ph < <(identify -format "%w %h" "$other")
    turn=0
    [ $((w > h)) != $((pw > ph)) ] && turn=90
    convert "$page" -trim +repage "$work/a.png"
    convert "$other" -rotate $turn -trim +repage "$work/b.png"
    read -r w h < <(identify -format "%w %h" "$work/a.png")
    size=$((w / 2))x$((h / 2))
    convert "$work/a.png" -resize "$size!" "$work/a.png"
    convert "$work/b.png" -resize "$size!" "$work/b.png"
    differ=$(compare -metric AE -fuzz 20% "$work/a.png" "$work/b.png" null: 2>&1)
    total=$(((w / 2) * (h / 2)))
    [ "${differ%% *}" -le $((total / 100)) ] 2>/dev/null ||
      fail "page ${page##*-} of the printed $kind differs from the PDF file's in $differ of $total pixels"
  done
done
# The last run: the queue refuses jobs. The report becomes a PDF file, as
# without a printer, and a message says what the printer answered.
cupsreject -r "Out of paper" tallimar-test || fail "cupsreject could not stop the queue"
refused() { answer "Help" "" Return; }
start_program
xdotool key alt+s
wait_title " Investment Growth Calculations"
xdotool key Return Return Return Return Return
xdotool type --delay 20 "50"
xdotool key alt+c
sleep 1
xdotool key alt+p
answer "Input" "Test run" Return Return
refused
refused_pdf=$(ls "$HOME"/Documents/Tallimar-report-*.pdf 2>/dev/null | head -1)
[ -f "$refused_pdf" ] || fail "the refused report was not saved as a PDF file"
pdftotext "$refused_pdf" "$work/refused.txt"
cmp -s "$work/report.pdf.txt" "$work/refused.txt" ||
  fail "the refused report's file differs from the first run's: $(diff "$work/report.pdf.txt" "$work/refused.txt" | head -5)"
[ "$(lpstat -W completed -o tallimar-test 2>/dev/null | wc -l)" -eq 2 ] ||
  fail "the refusing queue printed the report"
leave_program

# Ctrl+P: the print dialog first; its Print button sends the job.
cupsaccept tallimar-test || fail "cupsaccept could not open the queue again"
rm -f "$HOME"/Documents/*.pdf
savings_to_print() {
  start_program
  xdotool key alt+s
  wait_title " Investment Growth Calculations"
  xdotool key Return Return Return Return Return
  xdotool type --delay 20 "50"
  xdotool key alt+c
  sleep 1
}
savings_to_print
xdotool key ctrl+p
answer "Input" "Test run" Return Return
answer "Print" "" Return
keep_job dialog
cmp -s "$work/report.prn.txt" <(pdftotext "$work/dialog.prn" -) ||
  fail "the report printed through the dialog differs from the one printed at once"
leave_program

# The queue paused: the report waits in it, and a message says so.
cupsdisable tallimar-test || fail "cupsdisable could not pause the queue"
savings_to_print
xdotool key alt+p
answer "Input" "Test run" Return Return
answer "Help" "" Return
[ -n "$(lpstat -o tallimar-test 2>/dev/null)" ] || fail "the paused queue holds no job"
[ -z "$(ls "$HOME"/Documents/ 2>/dev/null)" ] ||
  fail "the paused printer's report was also saved as a file: $(ls "$HOME"/Documents/)"
leave_program
echo "ok"
