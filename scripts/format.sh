#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/format.sh [--fix]: checks that every C++ source and header of
# src/, tests/, bench/ and fuzz/ is formatted as .clang-format says, and
# fails naming each file that is not; --fix formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing_packages
mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) \
  -not -path 'fuzz/corpus/*' -not -path 'fuzz/crashes/*' | sort)
if [ "${1:-}" = --fix ]; then
  clang-format-14 -i "${files[@]}"
  echo "format: ${#files[@]} files formatted"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  clang-format-14 --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf '%s\n' "${unformatted[@]}"
  echo "format: ${#unformatted[@]} files differ from .clang-format (scripts/format.sh --fix formats them)"
  exit 1
fi
echo "format: all ${#files[@]} files as .clang-format says"
