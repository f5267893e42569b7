#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (float-to-integer
# overflow included) in a folder of its own and runs every test there. Any report fails the
# test that caused it: the sanitizers stop the program at the first finding.
#
#   scripts/sanitize.sh [ctest arguments...]     e.g. scripts/sanitize.sh -R test_core
#
# Clang is used when installed, else GCC. JOBS sets the parallel jobs (4 by default) and
# SANITIZE_BUILD_DIR the folder (build-sanitize). Memory leaks are reported too; LEAKS=0
# turns that off.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build=${SANITIZE_BUILD_DIR:-build-sanitize}
jobs=${JOBS:-4}
if command -v clang++ >/dev/null 2>&1; then
    cc=clang cxx=clang++
else
    cc=gcc cxx=g++
fi
flags="-fsanitize=address,undefined,float-cast-overflow"
flags+=" -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=${LEAKS:-1}:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 1800 "$@"
