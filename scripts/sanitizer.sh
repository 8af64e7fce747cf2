#!/usr/bin/env bash
# Builds the test programs with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/
# and runs them (offscreen); any sanitizer report fails the run. The program and the benchmarks
# are not built here: the tests cover the code, and this keeps the run short on small machines.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g" \
  "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
ziele=()
for d in tests/*/; do
  n=$(basename "$d")
  if [ "$n" != common ] && compgen -G "$d*.cpp" >/dev/null; then ziele+=("test_$n"); fi
done
cmake --build build-asan -j"$(nproc)" --target "${ziele[@]}"
supp="$(pwd)/scripts/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Qt's offscreen platform and fontconfig keep some allocations until exit: those are listed in
# lsan.supp by library, every other leak fails the run.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=0"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
cd build-asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
