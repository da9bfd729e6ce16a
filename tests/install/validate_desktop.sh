#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as the desktop's own tools
# read them, and the version they name. Usage: validate_desktop.sh SOURCE_DIR VERSION
set -euo pipefail
desktop=$1/data/desktop
version=$2
desktop-file-validate "$desktop/org.tallimar.Tallimar.desktop"
appstreamcli validate --no-net "$desktop/org.tallimar.Tallimar.metainfo.xml"
# The entry names the icon and the program that are installed.
grep -qx "Icon=org.tallimar.Tallimar" "$desktop/org.tallimar.Tallimar.desktop"
grep -qx "Exec=tallimar" "$desktop/org.tallimar.Tallimar.desktop"
[ -s "$desktop/org.tallimar.Tallimar.svg" ]
# The metadata's newest release and the manual pages name this version.
grep -q "<release version=\"$version\"" "$desktop/org.tallimar.Tallimar.metainfo.xml" \
  || { echo "the metadata names no release $version"; exit 1; }
for page in "$1"/man/*.1; do
  grep -q "^\.TH .* \"Tallimar $version\"" "$page" || { echo "$page is not of version $version"; exit 1; }
done
echo "desktop entry and metadata valid"
