#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source, script and build file of the tree names its licence in its
# first line (the second after a "#!" line), in its own comment syntax:
#     // SPDX-License-Identifier: GPL-3.0-or-later
#     # SPDX-License-Identifier: GPL-3.0-or-later
# Lists the files that do not. Usage: spdx_check.sh SOURCE_DIR
set -euo pipefail
cd "$1"
line='SPDX-License-Identifier: GPL-3.0-or-later'
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
  mapfile -t files < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f -print \
    | sed 's|^\./||')
fi
missing=()
checked=0
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  case "$file" in
    *.cpp | *.h | *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt | .ci/* | scripts/* | man/*.1) ;;
    *) continue ;;
  esac
  checked=$((checked + 1))
  head -n 2 "$file" | grep -q "^\(// \|# \|\.\\\\\" \)$line\$" || missing+=("$file")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "These files do not begin with the line \"$line\" in their comment syntax:"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "$checked files name their licence"
