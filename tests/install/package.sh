#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built with cpack and unpacked into a scratch root: its
# dependencies come from the package tools, and the programs run from that
# root find the help files and samples of that root. The first start of the
# desktop program with a fresh HOME writes nothing, neither there nor into
# the unpacked program's folders. lintian, when installed, finds no error
# and no warning; the MIME types tell statements from ledgers by name and by
# what they hold.
# Usage: package.sh BUILD_DIR SOURCE_DIR [hardened|plain]
# (plain: a build without Debian's hardening flags, as the sanitizers' is)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
hardening=${3:-hardened}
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

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log"; fail "lintian"; }
  if grep -E '^[EW]: ' "$work/lintian.log"; then fail "lintian"; fi
else
  echo "lintian is not installed: the package is not checked with it"
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in fonts-liberation libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
  libqt6printsupport6; do
  [[ $depends == *"$library "* || $depends == *"$library,"* || $depends == *"$library" ]] \
    || fail "the package does not depend on $library"
done

root=$work/root
dpkg -x "$deb" "$root"
for file in usr/bin/tallimar usr/bin/tallimar-cli usr/bin/tallimar-help \
  usr/share/tallimar/help/Tlmuse.hlp usr/share/tallimar/help/tlmdata.grs \
  usr/share/applications/org.tallimar.Tallimar.desktop \
  usr/share/icons/hicolor/scalable/apps/org.tallimar.Tallimar.svg \
  usr/share/metainfo/org.tallimar.Tallimar.metainfo.xml \
  usr/share/man/man1/tallimar.1.gz usr/share/man/man1/tallimar-cli.1.gz \
  usr/share/man/man1/tallimar-help.1.gz usr/share/doc/tallimar/copyright \
  usr/share/doc/tallimar/changelog.gz usr/share/mime/packages/org.tallimar.Tallimar.xml \
  usr/share/icons/hicolor/scalable/mimetypes/application-x-tallimar-statement.svg \
  usr/share/icons/hicolor/scalable/mimetypes/application-x-tallimar-ledger.svg; do
  [ -f "$root/$file" ] || fail "the package holds no $file"
done
# A hardened build's programs carry Debian's hardening flags (relro, immediate
# binding, fortified functions) and look for their libraries where the
# system keeps them, with no RUNPATH of their own.
for program in tallimar tallimar-cli tallimar-help; do
  elf=$root/usr/bin/$program
  dynamic=$(readelf -dW "$elf")
  ! grep -qE '\((RUNPATH|RPATH)\)' <<<"$dynamic" || fail "$program has a $(grep -E 'R(UN)?PATH' <<<"$dynamic")"
  [ "$hardening" = hardened ] || continue
  grep -qE '\(FLAGS\).*BIND_NOW' <<<"$dynamic" || fail "$program is not bound at once (-z now)"
  grep -q GNU_RELRO <<<"$(readelf -lW "$elf")" || fail "$program has no relro segment"
  grep -q '__[a-z]*_chk@' <<<"$(readelf --dyn-syms -W "$elf")" \
    || fail "$program calls no fortified function"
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

# A statement or a ledger given on the command line, by a path relative to
# the folder it is started from, opens on its screen.
cp "$source/data/samples/NetSampl.KVW" "$work/Home.KVW"
cp "$source/data/samples/DtaSampl.KVS" "$work/funds.kvs"
for pair in "Home.KVW| Net Worth" "funds.kvs| Investment Management Menu"; do
  status=0
  (cd "$work" && QT_QPA_PLATFORM=offscreen TALLIMAR_QUIT_AFTER_MS=800 timeout 60 \
    "$root/usr/bin/tallimar" "${pair%%|*}" >"$work/open.log" 2>&1) || status=$?
  [ "$status" -eq 0 ] || { cat "$work/open.log"; fail "tallimar ${pair%%|*} ended with status $status"; }
  grep -qx "caption: ${pair#*|}" "$work/open.log" \
    || { cat "$work/open.log"; fail "tallimar ${pair%%|*} did not open its screen"; }
done
for option in --version --help; do
  for program in tallimar tallimar-cli tallimar-help; do
    env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" $option >"$work/option.txt" \
      && [ -s "$work/option.txt" ] || fail "$program $option"
  done
done
# Without a display both window programs say so alike and leave with 1.
for program in tallimar tallimar-help; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" Tlmuse.hlp \
    2>"$work/nodisplay-$program.log" || status=$?
  [ "$status" -eq 1 ] && grep -q "^$program: no graphical display" "$work/nodisplay-$program.log" \
    || { cat "$work/nodisplay-$program.log"; fail "without a display $program ends with $status"; }
done
sed 's/^tallimar-help:/tallimar:/' "$work/nodisplay-tallimar-help.log" \
  | cmp -s - "$work/nodisplay-tallimar.log" || fail "tallimar-help says otherwise than tallimar"

# The package's MIME types, as the desktop's file managers read them: the
# name decides, and without one the first two lines do.
if command -v update-mime-database >/dev/null && command -v gio >/dev/null; then
  update-mime-database "$root/usr/share/mime"
  files=$work/files
  mkdir -p "$files"
  cp "$source/data/samples/NetSampl.KVW" "$files/Home.KVW"
  cp "$source/data/samples/DtaSampl.KVS" "$files/funds.kvs"
  cp "$source/data/samples/NetSampl.KVW" "$files/statement"
  cp "$source/data/samples/DtaSampl.KVS" "$files/ledger"
  printf '0,0\r\n,,,\r\n' >"$files/empty-statement"
  printf '0,0,"All Records","31"\r\n' >"$files/empty-ledger"
  for pair in Home.KVW:statement funds.kvs:ledger statement:statement ledger:ledger \
    empty-statement:statement empty-ledger:ledger; do
    name=${pair%%:*}
    type=$(XDG_DATA_HOME=$work/no-data XDG_DATA_DIRS=$root/usr/share \
      gio info -a standard::content-type "$files/$name" 2>/dev/null | sed -n 's/.*content-type: //p')
    [ "$type" = "application/x-tallimar-${pair#*:}" ] \
      || fail "$name is taken for ${type:-nothing}, not application/x-tallimar-${pair#*:}"
  done
  # Other comma-separated files are no statements: two numbers on each line,
  # or a statement's very bytes under a name of another type, which ranks
  # above what the file holds.
  printf '1,2\n3,4\n' >"$files/numbers.dat"
  printf '1,2\r\n3,4\r\n' >"$files/numbers.txt"
  cp "$source/data/samples/NetSampl.KVW" "$files/sheet.csv"
  for name in numbers.dat numbers.txt sheet.csv; do
    type=$(XDG_DATA_HOME=$work/no-data XDG_DATA_DIRS=$root/usr/share:/usr/share \
      gio info -a standard::content-type "$files/$name" 2>/dev/null | sed -n 's/.*content-type: //p')
    [[ $type != application/x-tallimar-* ]] || fail "$name is taken for $type"
  done
else
  echo "update-mime-database or gio is missing: the MIME types are not checked"
fi
echo "package $(basename "$deb") installs and runs"
