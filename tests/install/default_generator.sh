#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The plain build of the README, with CMake's default generator (Unix
# Makefiles, which makes no folder for a command's output): the steps that
# write into folders of their own (the test locales, the compressed manual
# pages) build there too. And the lean build of ./run.sh: without the tests
# and benchmarks no test, benchmark or fuzz target is left.
# Usage: default_generator.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}
unset CMAKE_GENERATOR

cmake -S "$source" -B "$work/full" -DTALLIMAR_BUILD_BENCHMARKS=OFF >"$work/full.log" 2>&1 \
  || { tail -30 "$work/full.log"; fail "configuring with the default generator"; }
grep -qx "CMAKE_GENERATOR:INTERNAL=Unix Makefiles" "$work/full/CMakeCache.txt" \
  || fail "the default generator is not Unix Makefiles here"
targets=(tallimar_compressed_files)
grep -q "^tallimar_test_locales:" "$work/full/Makefile" && targets+=(tallimar_test_locales)
cmake --build "$work/full" --target "${targets[@]}" >"$work/build.log" 2>&1 \
  || { tail -30 "$work/build.log"; fail "building ${targets[*]} with the default generator"; }

cmake -S "$source" -B "$work/lean" -DTALLIMAR_BUILD_TESTS=OFF -DTALLIMAR_BUILD_BENCHMARKS=OFF \
  >"$work/lean.log" 2>&1 || { tail -30 "$work/lean.log"; fail "configuring the lean build"; }
cmake --build "$work/lean" --target help >"$work/targets.txt"
grep -q "\.\.\. tallimar$" "$work/targets.txt" || fail "the lean build has no program"
if grep -E "\.\.\. (ui_|tallimar_core_tests|tallimar_cli_tests|fuzz_|.*_bench$|tallimar_test_locales)" \
  "$work/targets.txt"; then
  fail "the lean build holds test targets"
fi
echo "the default generator builds, and the lean build holds the programs alone"
