#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves that ./run.sh's package list is enough to build the program: every
# file that configuring the programs alone found (the CMake packages'
# folders, the libraries and tools of its cache) must belong to a Debian
# package that the list names or that one of them depends on. A package
# that only ./test.sh installs would pass every test and still stop a fresh
# machine's ./run.sh at its configure step.
#   scripts/check_program_packages.sh [BUILD_DIR]   (build-default)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
dir=${1:-build-default}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  (unset CMAKE_GENERATOR
    cmake -S . -B "$dir" -DTALLIMAR_BUILD_TESTS=OFF -DTALLIMAR_BUILD_BENCHMARKS=OFF >/dev/null)
fi

# The program's packages and everything they pull in, as installed here.
declare -A allowed=()
while read -r name; do
  allowed[${name%%:*}]=1
done < <(apt-cache depends --recurse --installed --no-recommends --no-suggests \
  --no-conflicts --no-breaks --no-replaces --no-enhances "${packages[@]}" 2>/dev/null |
  sed -n 's/^ *\(\(Pre\)\?Depends: \)\?\([a-z0-9][a-z0-9.+-]*\(:[a-z0-9]*\)\?\)$/\3/p')
for p in "${packages[@]}"; do allowed[$p]=1; done

# What the configure step found: the folders of CMake packages (NAME_DIR)
# and the files of FILEPATH entries, outside this tree. GLU and EGL are
# optional parts of CMake's OpenGL module that Qt looks for and the program
# never links: where they are missing, configuring goes on without them.
source_dir=$(pwd -P)
found=()
while IFS= read -r path; do
  [ -e "$path" ] || continue
  case $(readlink -f "$path") in
    "$source_dir"/*) continue ;;
  esac
  found+=("$path")
done < <(grep -Ev '^OPENGL_(glu|egl)_LIBRARY:' "$dir/CMakeCache.txt" |
  sed -n -e 's/^[A-Za-z0-9_]*_DIR:PATH=\(\/.*\)$/\1/p' -e 's/^[A-Za-z0-9_]*:FILEPATH=\(\/.*\)$/\1/p' |
  sort -u)

# The Debian packages that own a path, or the file a link (an alternative
# such as /usr/bin/c++) leads to.
owners_of() {
  dpkg-query -S "$1" 2>/dev/null | sed -n '1s/: .*//p' | tr -d ' ' | tr ',' ' ' | grep . ||
    dpkg-query -S "$(readlink -f "$1")" 2>/dev/null | sed -n '1s/: .*//p' | tr -d ' ' | tr ',' ' '
}

missing=0
for path in "${found[@]}"; do
  owners=$(owners_of "$path")
  if [ -z "$owners" ]; then
    echo "check_program_packages: $path belongs to no Debian package" >&2
    missing=1
    continue
  fi
  ok=0
  for owner in $owners; do
    [ -n "${allowed[${owner%%:*}]:-}" ] && ok=1
  done
  if [ "$ok" -eq 0 ]; then
    echo "check_program_packages: $path comes from $owners, which ./run.sh does not install" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] || exit 1
echo "check_program_packages: ${#found[@]} files found by the program's configure step, all from ./run.sh's packages"
