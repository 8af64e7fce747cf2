#!/usr/bin/env bash
# Installs every Debian 12 package the program and its tests need and generates the farmer's
# locale de_DE.UTF-8, in which the sanitizer run tests (run as root; again, it changes nothing).
set -euo pipefail
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-translations-l10n \
  libsqlite3-dev libzip-dev mdbtools mdbtools-dev python3-openpyxl \
  libgtest-dev xvfb xauth poppler-utils fonts-dejavu-core libgl-dev xdg-utils locales
# The German locale: enabled in /etc/locale.gen (so a later locale-gen keeps it) and generated.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  if grep -q '^# *de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen
fi
