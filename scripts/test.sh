#!/usr/bin/env bash
# Installs the packages, builds and runs every test (offscreen, no display needed) in C.UTF-8;
# scripts/sanitizer.sh runs them in the German locale.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
