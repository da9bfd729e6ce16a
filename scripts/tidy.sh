#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every source of src/,
# with the compile commands of build/, and fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing_packages
# The compile commands, and the moc files the Qt sources include.
build_tallimar
run-clang-tidy-14 -p build -j "$jobs" -quiet -warnings-as-errors='*' "$PWD/src/" 2>&1 |
  grep -v "^[0-9]* warnings* generated\|^Suppressed [0-9]* warnings\|^Use -header-filter\|NOLINT" |
  tee build/tidy.log
[ "${PIPESTATUS[0]}" = 0 ] || { echo "tidy: findings above"; exit 1; }
echo "tidy: no findings"
