#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: only missing packages are installed, with one apt-get update.
set -euo pipefail

PACKAGES=(
  build-essential clang cmake ninja-build ccache mold pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  qt6-webengine-dev
  libgtest-dev libgmock-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libsodium-dev libssl-dev zlib1g-dev libcpp-httplib-dev libcurl4-openssl-dev openssl
  xvfb xauth dbus-daemon
  libzint-dev libqrencode-dev libxlsxwriter-dev libzip-dev fonts-liberation2
  poppler-utils zbar-tools unzip python3-xlrd
  libvmime-dev
  libhunspell-dev hunspell-en-au
  python3-aiosmtpd dovecot-imapd dovecot-pop3d python3-pyftpdlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
