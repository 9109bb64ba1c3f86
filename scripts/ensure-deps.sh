# Installs what building and testing Kavren needs, when it is missing.
# Sourced by test.sh and run.sh. Debian 12 packages.

kavren_packages=(
  cmake ninja-build g++ clang ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-svg-dev libgl-dev
  breeze-icon-theme
  fonts-dejavu-core locales
  poppler-utils
  desktop-file-utils
)

kavren_ensure_deps() {
  local missing=()
  local p
  for p in "${kavren_packages[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
  fi
  # A locale with a decimal comma, so the tests can show that files and
  # device texts never take the desktop's number format.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: could not add the de_DE.UTF-8 locale"
  fi
}
