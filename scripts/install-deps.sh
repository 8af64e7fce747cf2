#!/usr/bin/env bash
# Installs every Debian 12 package the program and its tests need (run as root).
set -euo pipefail
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-translations-l10n \
  libsqlite3-dev libzip-dev mdbtools mdbtools-dev python3-openpyxl \
  libgtest-dev xvfb xauth poppler-utils fonts-dejavu-core libgl-dev xdg-utils
