#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the repository's .clang-tidy over every source of src/,
# with the compile commands of build/, and fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing_packages
# The compile commands, and the moc files the Qt sources include.
build_tallimar
run-clang-tidy-14 -p build -j "$jobs" -quiet "$PWD/src/" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >build/tidy.log || true
# Only the findings, each once (a header's findings come with every source
# that includes it).
# A run that checked nothing (clang-tidy missing or refusing the compile
# commands) is no clean run.
checked=$(grep -c "^clang-tidy-14 " build/tidy.log || true)
if [ "$checked" -eq 0 ]; then
  tail -20 build/tidy.log
  echo "tidy: no source was checked (all output in build/tidy.log)"
  exit 1
fi
findings=$(grep -E "^/.*: (warning|error):" build/tidy.log | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "tidy: $(echo "$findings" | wc -l) findings (all output in build/tidy.log)"
  exit 1
fi
echo "tidy: no findings in $checked sources"
