#!/usr/bin/env bash
# The Debian package, built with cpack and unpacked into a scratch root: its
# dependencies come from the package tools, and the programs run from that
# root find the help files and samples of that root. The first start of the
# desktop program with a fresh HOME writes nothing, neither there nor into
# the unpacked program's folders.
# Usage: package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1) \
  || { tail -30 "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(find "$work/pack" -maxdepth 1 -name 'tallimar_*.deb' | head -1)
[ -n "$deb" ] || fail "no package was made"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
  [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] \
    || fail "the package does not depend on $library"
done

root=$work/root
dpkg -x "$deb" "$root"
for file in usr/bin/tallimar usr/bin/tallimar-cli usr/bin/tallimar-help \
  usr/share/tallimar/help/Tlmuse.hlp usr/share/tallimar/help/tlmdata.grs \
  usr/share/applications/org.tallimar.Tallimar.desktop \
  usr/share/icons/hicolor/scalable/apps/org.tallimar.Tallimar.svg \
  usr/share/metainfo/org.tallimar.Tallimar.metainfo.xml \
  usr/share/man/man1/tallimar-cli.1 usr/share/man/man1/tallimar-help.1; do
  [ -f "$root/$file" ] || fail "the package holds no $file"
done
# Every sample of the source tree, whatever the folder holds.
for sample in "$source"/data/samples/*; do
  cmp -s "$sample" "$root/usr/share/tallimar/samples/$(basename "$sample")" \
    || fail "the package's samples lack $(basename "$sample")"
done

# A scratch user with nothing of their own yet; the runtime folder stands
# apart, as the session's does.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
listing() { find "$HOME" "$XDG_RUNTIME_DIR" "$root" -printf '%p %y %s %T@\n' | sort; }
listing >"$work/before"

"$root/usr/bin/tallimar-cli" capital >"$work/capital.txt" || fail "tallimar-cli capital from the package"
"$build/bin/tallimar-cli" capital | cmp -s - "$work/capital.txt" \
  || fail "tallimar-cli capital from the package prints other text than the build's"
"$root/usr/bin/tallimar-cli" networth "$root/usr/share/tallimar/samples/NetSampl.KVW" >/dev/null \
  || fail "tallimar-cli networth of the packaged sample"

status=0
QT_QPA_PLATFORM=offscreen TALLIMAR_QUIT_AFTER_MS=500 timeout 60 "$root/usr/bin/tallimar" \
  >"$work/app.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/app.log"; fail "the packaged program ended with status $status"; }
grep -qx "help files: $root/usr/share/tallimar/help" "$work/app.log" \
  || { cat "$work/app.log"; fail "the packaged program did not take the help files of its root"; }
grep -qx "samples: $root/usr/share/tallimar/samples" "$work/app.log" \
  || { cat "$work/app.log"; fail "the packaged program did not take the samples of its root"; }

listing >"$work/after"
diff "$work/before" "$work/after" || fail "the first start wrote files"
echo "package $(basename "$deb") installs and runs"
