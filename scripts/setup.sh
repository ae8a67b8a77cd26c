#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build ccache pkg-config git lld
  qt6-base-dev qt6-base-dev-tools qt6-5compat-dev qt6-charts-dev libqt6opengl6-dev
  libqt6sql6-sqlite libqt6sql6-psql libqt6svg6 qt6-translations-l10n
  libsqlite3-dev sqlite3
  postgresql postgresql-client libpq-dev libssl-dev
  libxlsxwriter-dev libpcsclite-dev pcscd
  zlib1g-dev libexpat1-dev python3-openpyxl libfreexl-dev mdbtools-dev python3-xlwt
  fonts-wqy-microhei xvfb xauth
  poppler-utils
  libgl1-mesa-dev libxkbcommon-dev
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
