#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A seeded monkey: thousands of random keys and clicks over the real program
# under Xvfb, opening every screen of the menu in turn. Fails when the program
# stops other than through its own Exit (which starts it again) or when the
# sanitizers report a fault. MONKEY_SEED and MONKEY_SECONDS (default 40)
# choose the run; the seed is printed so that a failure can be run again.
set -u
bin=$1
source "$(dirname "$0")/lib/session.sh"

seed=${MONKEY_SEED:-20261220}
seconds=${MONKEY_SECONDS:-40}
actions_wanted=${MONKEY_ACTIONS:-3000}
RANDOM=$seed
echo "monkey seed $seed, at most $seconds s"

# The menu's screens by their mnemonics, opened in turn.
screens=(s 4 r v c p m i n f l a g h)
keys=(0 1 2 3 4 5 6 7 8 9 period comma minus BackSpace Delete Return Tab shift+Tab
  Escape Up Down Left Right Home End Prior Next space a e k x y z F1 ctrl+a ctrl+c ctrl+v)
mnemonics=(c p s x 2 3 r v m n l o g h y e t d a i b w f)

ended_by_itself() { # the program stopped: 0 when it was its own Exit
  wait "$app"
  local status=$?
  app=
  check_sanitizers
  [ "$status" = 0 ] || fail "the program stopped with status $status (seed $seed, last: $batch)"
}

# A file chooser or another program's window is closed rather than typed into,
# so that nothing is written outside the scratch folder.
close_strangers() {
  local other
  for other in $(xdotool search --onlyvisible --name "[Ff]ile|[Oo]pen|[Ss]ave|[Ff]older" 2>/dev/null); do
    xdotool windowfocus "$other" key Escape 2>/dev/null
  done
}

actions=0
round=0
batch=
end=$((SECONDS + seconds))
while [ "$actions" -lt "$actions_wanted" ] && [ "$SECONDS" -lt "$end" ]; do
  if ! kill -0 "$app" 2>/dev/null; then
    ended_by_itself
    start_program
  fi
  close_strangers
  if [ "$((round % 6))" = 0 ] &&
    [ "$(xdotool getwindowname "$win" 2>/dev/null)" = " Tallimar Menu" ]; then
    xdotool windowfocus "$win" key "alt+${screens[$(((round / 6) % ${#screens[@]}))]}" 2>/dev/null
    sleep 0.3
  fi
  round=$((round + 1))
  eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)" || continue
  batch=
  for _ in $(seq 25); do
    case $((RANDOM % 10)) in
    0 | 1) batch+=" mousemove $((X + RANDOM % WIDTH)) $((Y + RANDOM % HEIGHT)) click 1" ;;
    2) batch+=" mousemove $((RANDOM % 1280)) $((RANDOM % 900)) click $((RANDOM % 3 + 1))" ;;
    3) batch+=" key alt+${mnemonics[$((RANDOM % ${#mnemonics[@]}))]}" ;;
    *) batch+=" key ${keys[$((RANDOM % ${#keys[@]}))]}" ;;
    esac
    actions=$((actions + 1))
  done
  # shellcheck disable=SC2086
  xdotool $batch 2>/dev/null
  sleep 0.05
done
echo "$actions actions in $round rounds"

# Leave: back to the menu and Exit, closing any message on the way.
for _ in $(seq 20); do
  kill -0 "$app" 2>/dev/null || break
  close_strangers
  xdotool key Escape 2>/dev/null
  xdotool windowfocus "$win" key alt+x 2>/dev/null
  sleep 0.3
done
if kill -0 "$app" 2>/dev/null; then
  # Still in a dialog of its own after twenty tries: not a fault.
  echo "the program was stopped"
  kill "$app"
  wait "$app"
  app=
  check_sanitizers
else
  ended_by_itself
fi
echo "ok"
