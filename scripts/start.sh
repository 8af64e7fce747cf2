#!/usr/bin/env bash
# Installs the packages, builds the program alone (tests and benchmarks are left to scripts/test.sh)
# and starts it on the default data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh ebrix2
exec ./build/ebrix2 "$@"
