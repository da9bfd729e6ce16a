#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tallimar.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
install_missing_packages
build_tallimar
exec build/bin/tallimar
