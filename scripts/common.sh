# Shared by run.sh, test.sh and the scripts of scripts/: install the missing
# Debian packages, then configure and build into a build folder.

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  # The print system's answer to a job (a printer that refuses it).
  libcups2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xvfb xdotool x11-utils x11-apps poppler-utils imagemagick
  # tests/e2e/middle_click_paste.sh holds the selection it pastes.
  xclip
  # tests/e2e/print_to_printer.sh runs a print scheduler of its own with a
  # PDF printer queue (cups-filters) and compares the pages it prints.
  cups cups-client ghostscript
  # The test locales are made from the locale sources with localedef.
  locales
  # The installation tests: the desktop entry and AppStream validators, and
  # cpack's Debian package with its dependencies from dpkg-shlibdeps.
  desktop-file-utils appstream dpkg-dev file
  # scripts/fuzz.sh (libFuzzer and the sanitizer runtimes of clang 14),
  # scripts/tidy.sh, and llvm-symbolizer for readable sanitizer reports.
  clang-14 libclang-rt-14-dev clang-tidy-14 llvm-14
)

# Parallel jobs of the builds and test runs (TALLIMAR_JOBS to choose).
jobs=${TALLIMAR_JOBS:-$(nproc)}

install_missing_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_build DIR [CMAKE OPTIONS...]: configures DIR once; continuous
# integration (CI=true) turns warnings into errors.
configure_build() {
  local dir=$1
  shift
  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  local werror=()
  [ "${CI:-}" = true ] && werror=(-DTALLIMAR_WERROR=ON)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" "$@"
  elif [ ${#werror[@]} -gt 0 ]; then
    cmake -S . -B "$dir" "${werror[@]}" "$@" >/dev/null
  fi
}

build_tallimar() {
  configure_build build
  cmake --build build -j "$jobs"
}
