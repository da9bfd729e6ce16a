#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (the test tools too), builds everything with the
# tests and benchmarks, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
install_missing_packages
build_tallimar
ctest --test-dir build --output-on-failure -j "$jobs"
