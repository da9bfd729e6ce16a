# SPDX-License-Identifier: GPL-3.0-or-later
# The investment manager of the real program under Xvfb, driven by the
# keyboard; sourced after session.sh and dialogs.sh.

# The sample ledger of the build ($sample) copied into the samples folder
# beside the program, as the chooser lists it; $ledger names the copy, which
# the tests may change without touching the original.
copy_sample_ledger() {
  sample=$bin/samples/DtaSampl.KVS
  [ -f "$sample" ] || fail "no sample ledger at $sample"
  mkdir -p "$work/program/samples"
  cp "$sample" "$work/program/samples/"
  ledger=$work/program/samples/DtaSampl.KVS
}

# Types each argument into the focused box and presses Enter after it.
enter() {
  for text in "$@"; do
    xdotool type --delay 30 "$text"
    xdotool key Return
    sleep 0.2
  done
}

# From the main menu to the record entry screen of the manager.
open_record_entry() {
  xdotool key alt+i
  wait_title " Investment Management Menu"
  xdotool key alt+a
  wait_title " Add and Edit Records"
  sleep 0.3
}

# On the record entry screen: the new fund "Acme Tools" with its first two
# records, bought 100 at 42.50 (35 commission) on 3/14/1995 and sold 40 at
# 50 (30 commission) on 2/10/1997. A new fund goes straight into adding its
# first record, the focus in the code box; the last Enter presses "Save
# Record", and "Add Record" takes the next one.
type_acme_bought_and_sold() {
  xdotool key alt+f
  answer "Input" "Acme Tools" 2
  sleep 0.3
  enter B 3/14/1995 42.5 100 35 ""
  sleep 0.5
  xdotool key alt+a
  sleep 0.3
  enter S 2/10/1997 50 40 30 ""
  sleep 0.5
}

# Opens the chart of the table named $1 and goes back to the table.
chart_and_back() {
  xdotool key alt+s
  sleep 1
  xdotool key alt+x
  wait_title "$1"
  sleep 0.3
}
