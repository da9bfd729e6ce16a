#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every source of src/,
# with the compile commands of build/, and fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing_packages
# The compile commands, and the moc files the Qt sources include.
build_tallimar
run-clang-tidy-14 -p build -j "$jobs" -quiet "$PWD/src/" >build/tidy.log 2>&1 || true
# Only the findings, each with its source line and marker.
grep -A2 -E "^/.*: (warning|error):" build/tidy.log | grep -v "^--$" || true
count=$(grep -cE "^/.*: (warning|error):" build/tidy.log || true)
if [ "$count" != 0 ]; then
  echo "tidy: $count findings (all output in build/tidy.log)"
  exit 1
fi
echo "tidy: no findings"
