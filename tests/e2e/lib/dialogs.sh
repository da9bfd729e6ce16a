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
