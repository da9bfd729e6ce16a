#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/fuzz.sh [SECONDS]: builds the libFuzzer targets of fuzz/ with clang
# (AddressSanitizer and UndefinedBehaviorSanitizer on) into build-fuzz/ and
# runs each for SECONDS (default 60), one after the other. Fails when a target
# crashes; the input is kept in fuzz/crashes/TARGET/, where the normal test
# run replays it once it is committed with its fix.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source scripts/common.sh
install_missing_packages
CXX=${CXX:-clang++-14} configure_build build-fuzz -DTALLIMAR_FUZZ=ON \
  -DTALLIMAR_BUILD_TESTS=OFF -DTALLIMAR_BUILD_BENCHMARKS=OFF
cmake --build build-fuzz -j "$jobs" --target tallimar_fuzzers

export LOCPATH=$PWD/build-fuzz/locales
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
IFS=';' read -r -a targets <<<"$(cat build-fuzz/fuzz_targets.txt)"
failed=()
for target in "${targets[@]}"; do
  # New inputs go to a corpus of the build folder; the committed seeds stay small.
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus" "fuzz/crashes/$target"
  # A target's own options, one a line, in fuzz/TARGET.options (-max_len=...).
  options=()
  if [ -f "fuzz/$target.options" ]; then
    while IFS= read -r option; do
      case $option in '' | '#'*) ;; *) options+=("$option") ;; esac
    done <"fuzz/$target.options"
  fi
  echo "=== $target, $seconds s ${options[*]}"
  if ! build-fuzz/bin/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="fuzz/crashes/$target/" "${options[@]}" \
    "$corpus" "fuzz/corpus/$target" 2>"build-fuzz/$target.log"; then
    tail -40 "build-fuzz/$target.log"
    failed+=("$target")
  else
    grep -aE "^stat::number_of_executed_units|^#[0-9]+.*DONE" "build-fuzz/$target.log" | tail -2
  fi
  rmdir "fuzz/crashes/$target" 2>/dev/null || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes in ${failed[*]} (inputs in fuzz/crashes/)"
  exit 1
fi
echo "fuzz: no crashes"
