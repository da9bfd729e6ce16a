#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole CTest suite there (the screen tests
# offscreen, the CLI cases, the end-to-end tests and the monkey test under
# Xvfb). Fails on a failed test and on any sanitizer report, also one of a
# program whose exit status a test does not look at.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing_packages
configure_build build-asan -DTALLIMAR_SANITIZE=ON -DTALLIMAR_BUILD_BENCHMARKS=OFF
reports=$PWD/build-asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# The first fault stops the program; every report also goes to a file of its own.
common="halt_on_error=1:exitcode=86:log_path=$reports/report:log_exe_name=1"
export ASAN_OPTIONS="$common:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="$common:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
cmake --build build-asan -j "$jobs"

status=0
ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=$?
if compgen -G "$reports/report*" >/dev/null; then
  echo "Sanitizer reports:"
  for report in "$reports"/report*; do
    echo "=== $report"
    head -60 "$report"
  done
  status=1
fi
[ "$status" = 0 ] && echo "sanitize: no failures, no sanitizer reports"
exit "$status"
