#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Standard output on a full device: exit status 2 and one line saying why.
set -u
cli=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$cli" capital --years 50 > /dev/full 2> "$err"
status=$?
if [ "$status" != 2 ]; then
  echo "exit status $status, expected 2"; exit 1
fi
if [ "$(wc -l < "$err")" != 1 ] || ! grep -q '^cannot write standard output' "$err"; then
  echo "standard error:"; cat "$err"; exit 1
fi
echo ok
