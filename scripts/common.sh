# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by run.sh, test.sh and the scripts of scripts/: install the missing
# Debian packages, then configure and build into a build folder.

# What the program needs to build and run: ./run.sh installs these alone.
packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  # The print system's answer to a job (a printer that refuses it).
  libcups2-dev
  # The statements of the import: OFX/QFX through libofx, CSV through libcsv.
  libofx-dev libcsv-dev
  # The tables saved as spreadsheet workbooks (.xlsx).
  libxlsxwriter-dev
  # GLib's bookmark file keeps the desktop's list of recently used files.
  libglib2.0-dev
  fonts-liberation fonts-dejavu-core
)

# What the tests, benchmarks, fuzzers and checks need besides: ./test.sh and
# the scripts of scripts/ install these too.
test_packages=(
  ninja-build
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils x11-apps poppler-utils imagemagick
  # tests/e2e/middle_click_paste.sh holds the selection it pastes.
  xclip
  # tests/e2e/print_to_printer.sh runs a print scheduler of its own with a
  # PDF printer queue (cups-filters) and compares the pages it prints.
  cups cups-client ghostscript
  # tests/cli/xlsx_in_spreadsheet.sh opens the workbooks in a spreadsheet
  # and reads what it shows with python3.
  libreoffice-calc-nogui python3
  # The test locales are made from the locale sources with localedef.
  locales
  # The time zones the OFX date tests run in.
  tzdata
  # The installation tests: the desktop entry and AppStream validators, the
  # MIME database tools, and cpack's Debian package with its dependencies
  # from dpkg-shlibdeps, checked by lintian.
  desktop-file-utils appstream shared-mime-info libglib2.0-bin dpkg-dev file lintian
  # scripts/fuzz.sh (libFuzzer and the sanitizer runtimes of clang 14),
  # scripts/tidy.sh, and llvm-symbolizer for readable sanitizer reports.
  clang-14 libclang-rt-14-dev clang-tidy-14 llvm-14
  # scripts/format.sh.
  clang-format-14
)

# Parallel jobs of the builds and test runs (TALLIMAR_JOBS to choose).
jobs=${TALLIMAR_JOBS:-$(nproc)}

# install_missing_packages [program]: the program's packages and the test
# packages, or with "program" the program's alone.
install_missing_packages() {
  local wanted=("${packages[@]}")
  [ "${1:-}" = program ] || wanted+=("${test_packages[@]}")
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_build DIR [CMAKE OPTIONS...]: configures DIR once, and again when
# an option given differs from the one DIR holds; continuous integration
# (CI=true) turns warnings into errors.
configure_build() {
  local dir=$1
  shift
  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  local werror=()
  [ "${CI:-}" = true ] && werror=(-DTALLIMAR_WERROR=ON)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" "$@"
    return
  fi
  local option name value again=0
  for option in "${werror[@]}" "$@"; do
    [[ $option == -D*=* ]] || continue
    name=${option#-D}
    value=${name#*=}
    name=${name%%=*}
    grep -qx "$name:[A-Z]*=$value" "$dir/CMakeCache.txt" || again=1
  done
  if [ "$again" -gt 0 ]; then
    cmake -S . -B "$dir" "${werror[@]}" "$@" >/dev/null
  fi
}

# The programs alone (./run.sh): a new build folder leaves out the tests,
# benchmarks and fuzzers; one that has them keeps them but builds only the
# programs and their files.
build_program() {
  if [ -f build/CMakeCache.txt ]; then
    configure_build build
  else
    configure_build build -DTALLIMAR_BUILD_TESTS=OFF -DTALLIMAR_BUILD_BENCHMARKS=OFF
  fi
  cmake --build build -j "$jobs" --target tallimar tallimar-cli tallimar-help tallimar_data
}

# Everything, tests and benchmarks included (./test.sh).
build_tallimar() {
  configure_build build -DTALLIMAR_BUILD_TESTS=ON -DTALLIMAR_BUILD_BENCHMARKS=ON
  cmake --build build -j "$jobs"
}
