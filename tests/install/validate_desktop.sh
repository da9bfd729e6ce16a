#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as the desktop's own tools
# read them. Usage: validate_desktop.sh SOURCE_DIR
set -euo pipefail
desktop=$1/data/desktop
desktop-file-validate "$desktop/org.tallimar.Tallimar.desktop"
appstreamcli validate --no-net "$desktop/org.tallimar.Tallimar.metainfo.xml"
# The entry names the icon and the program that are installed.
grep -qx "Icon=org.tallimar.Tallimar" "$desktop/org.tallimar.Tallimar.desktop"
grep -qx "Exec=tallimar" "$desktop/org.tallimar.Tallimar.desktop"
[ -s "$desktop/org.tallimar.Tallimar.svg" ]
echo "desktop entry and metadata valid"
