#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs tallimar-cli for one case and compares what it prints.
#   NAME.args    the arguments, one per line
#   NAME.out     the expected standard output (exactly)
#   NAME.status  the expected exit status (0 when missing)
#   NAME.err     the expected standard error (compared when present)
#   NAME.tlm     a settings file put beside the program (none when missing)
#   NAME.KVW     a net-worth file put beside the program as statement.KVW
#   NAME.KVS     a ledger file put beside the program as ledger.KVS
#   NAME.saved   the expected bytes of saved.KVS, which the case writes
#   NAME.ofx, NAME.qif, NAME.csv  a statement put beside the program as
#                statement.ofx (.qif, .csv)
# A third argument names a locale to run in instead of C (found through
# LOCPATH when set); the amounts must come out the same. Dates and system
# error texts keep the C form, so that one expected text serves every locale.
# The program runs from a folder of its own, so that no settings file of the
# build folder changes what it prints.
set -u
cli=$1
args_file=$2
locale=${3:-}
base=${args_file%.args}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$cli" "$work/tallimar-cli"
[ -f "$base.tlm" ] && cp "$base.tlm" "$work/Personal.tlm"
[ -f "$base.KVW" ] && cp "$base.KVW" "$work/statement.KVW"
[ -f "$base.KVS" ] && cp "$base.KVS" "$work/ledger.KVS"
for kind in ofx qif csv; do
  [ -f "$base.$kind" ] && cp "$base.$kind" "$work/statement.$kind"
done
mapfile -t args < "$args_file"
cd "$work"
# The user's own settings file would come before the one beside the program.
export XDG_CONFIG_HOME="$work/config"
if [ -n "$locale" ]; then
  if LC_ALL=$locale locale 2>&1 >/dev/null | grep -q .; then
    echo "the locale $locale is missing"; exit 1
  fi
  env -u LC_ALL LANG="$locale" LC_TIME=C LC_MESSAGES=C ./tallimar-cli "${args[@]}" > out.txt 2> err.txt
else
  LC_ALL=C ./tallimar-cli "${args[@]}" > out.txt 2> err.txt
fi
status=$?
expected_status=0
[ -f "$base.status" ] && expected_status=$(tr -d '[:space:]' < "$base.status")
failed=0
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"; failed=1
fi
if ! cmp -s out.txt "$base.out"; then
  echo "standard output differs:"; diff "$base.out" out.txt | head -40; failed=1
fi
if [ -f "$base.err" ] && ! cmp -s err.txt "$base.err"; then
  echo "standard error differs:"; diff "$base.err" err.txt | head -20; failed=1
fi
if [ -f "$base.saved" ] && ! cmp -s saved.KVS "$base.saved"; then
  echo "saved.KVS differs:"; diff "$base.saved" saved.KVS | head -20; failed=1
fi
[ "$failed" = 0 ] && echo "ok"
exit $failed
