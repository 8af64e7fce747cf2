#!/usr/bin/env bash
# Builds the test programs with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/
# and runs them (offscreen) in the farmer's locale de_DE.UTF-8, which Qt hands to the C library at
# start (scripts/test.sh runs them in C.UTF-8); any sanitizer report fails the run. The benchmarks
# are not built here (the tests cover the code), the program only because test_mainwindow starts
# it, and -O0 with line tables only keeps the build short on small machines (a quarter shorter than
# -O1, the tests a little longer) while reports still name file and line.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "The locale de_DE.UTF-8 is missing: run scripts/install-deps.sh." >&2
  exit 1
fi
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
starter=()
if command -v ccache >/dev/null; then
  starter=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${starter[@]}" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -g1" \
  "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
# Every test program the project defines (test_<folder>), nothing else.
mapfile -t ziele < <(ninja -C build-asan -t targets all | sed -n 's/^\(test_[A-Za-z0-9_]*\): .*/\1/p' |
                      grep -v '_autogen' | sort -u)
cmake --build build-asan -j"$(nproc)" --target "${ziele[@]}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leaks fail the run too; allocations system libraries keep until exit are listed in lsan.supp.
# A signal's handler that writes into the frame of a function already returned is caught too.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=0"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
cd build-asan
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
