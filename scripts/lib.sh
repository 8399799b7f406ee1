# Shared by scripts/run and scripts/test.
RUN_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libgl-dev libgl1-mesa-dri freeglut3-dev
  libplist-dev libxcb1-dev libx11-dev fonts-urw-base35 xvfb xauth imagemagick xdotool x11-utils
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
TEST_PACKAGES=("${RUN_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev python3-ezdxf
  openbox clang libclang-rt-14-dev ccache sgt-puzzles locales)

# scripts/package: dpkg-shlibdeps (dpkg-dev) and file find the packages of what the game links.
PACKAGE_PACKAGES=(dpkg-dev file)
# scripts/test builds the package too, and checks it and the installed layout with the
# desktop's and Debian's own tools.
TEST_PACKAGES+=("${PACKAGE_PACKAGES[@]}" desktop-file-utils appstream lintian groff-base)

# Installs the Debian packages that are missing, with sudo when not root.
install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
