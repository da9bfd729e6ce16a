#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry and the AppStream metadata as the desktop's own tools
# read them, and the version they name. Usage: validate_desktop.sh SOURCE_DIR VERSION
set -euo pipefail
desktop=$1/data/desktop
version=$2
desktop-file-validate "$desktop/org.tallimar.Tallimar.desktop"
appstreamcli validate --no-net "$desktop/org.tallimar.Tallimar.metainfo.xml"
# The entry names the icon and the program that are installed.
grep -qx "Icon=org.tallimar.Tallimar" "$desktop/org.tallimar.Tallimar.desktop"
grep -qx "Exec=tallimar %f" "$desktop/org.tallimar.Tallimar.desktop"
[ -s "$desktop/org.tallimar.Tallimar.svg" ]
# The desktop ties the window to its launcher by the window's class, which
# Qt takes from the program's name (tests/e2e/capital_keyboard.sh reads it).
grep -qx "StartupWMClass=tallimar" "$desktop/org.tallimar.Tallimar.desktop" \
  || { echo "the desktop entry names no StartupWMClass=tallimar"; exit 1; }
# It opens both data files, whose types the MIME package defines, each with
# an icon of its own.
types=$(sed -n 's/^MimeType=//p' "$desktop/org.tallimar.Tallimar.desktop")
for type in application/x-tallimar-statement application/x-tallimar-ledger; do
  [[ ";$types" == *";$type;"* ]] || { echo "the desktop entry does not open $type"; exit 1; }
  grep -q "<mime-type type=\"$type\">" "$desktop/org.tallimar.Tallimar.xml" \
    || { echo "the MIME package does not define $type"; exit 1; }
  icon=$desktop/${type/\//-}.svg
  [ -s "$icon" ] || { echo "no icon $icon"; exit 1; }
  grep -q "<icon name=\"${type/\//-}\"/>" "$desktop/org.tallimar.Tallimar.xml" \
    || { echo "the MIME package names no icon for $type"; exit 1; }
done
if command -v xmllint >/dev/null; then
  xmllint --noout "$desktop/org.tallimar.Tallimar.xml"
fi
# The software centre's text and the manual page tell of what the program
# does beyond its calculators, and of the files it keeps.
for words in import return compar undo recovery "Profiles.tlm" "recovery folder"; do
  for text in "$desktop/org.tallimar.Tallimar.metainfo.xml" "$1/man/tallimar.1"; do
    grep -qi -- "$words" "$text" || { echo "$(basename "$text") says nothing of $words"; exit 1; }
  done
done
grep -q "Recent.tlm" "$1/man/tallimar.1" && grep -q "state/tallimar" "$1/man/tallimar.1" \
  || { echo "tallimar.1 does not say where the recent files are kept"; exit 1; }
# The metadata's newest release and the manual pages name this version.
grep -q "<release version=\"$version\"" "$desktop/org.tallimar.Tallimar.metainfo.xml" \
  || { echo "the metadata names no release $version"; exit 1; }
for page in "$1"/man/*.1; do
  grep -q "^\.TH .* \"Tallimar $version\"" "$page" || { echo "$page is not of version $version"; exit 1; }
done
echo "desktop entry and metadata valid"
