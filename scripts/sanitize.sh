#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (float-to-integer
# overflow included) in a folder of its own and runs every test there. Any report fails the
# test that caused it: the sanitizers stop the program at the first finding.
#
#   scripts/sanitize.sh [ctest arguments...]     e.g. scripts/sanitize.sh -R test_core
#
# Clang is used when installed, else GCC (SANITIZE_COMPILER=gcc or clang chooses). JOBS sets
# the parallel jobs (4 by default) and SANITIZE_BUILD_DIR the folder (build-sanitize).
# SANITIZE_SCOPE=logic builds and runs only the logic libraries' tests (the code below the
# windows), for a machine that cannot afford the windows' tests as well. Memory leaks are
# reported too; LEAKS=0 turns that off.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build=${SANITIZE_BUILD_DIR:-build-sanitize}
jobs=${JOBS:-4}
compiler=${SANITIZE_COMPILER:-}
if [ -z "$compiler" ]; then
    if command -v clang++ >/dev/null 2>&1; then compiler=clang; else compiler=gcc; fi
fi
case "$compiler" in
    clang) cc=clang cxx=clang++ ;;
    gcc) cc=gcc cxx=g++ ;;
    *) echo "SANITIZE_COMPILER must be gcc or clang" >&2; exit 2 ;;
esac
flags="-fsanitize=address,undefined,float-cast-overflow"
flags+=" -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"

# -O1 is what the sanitizers are made for: their checks stay exact and the build is cheaper.
# No benchmarks: they run by hand on a build of their own.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DDADA_BENCHMARKS=OFF >/dev/null

scope=()
if [ "${SANITIZE_SCOPE:-all}" = logic ]; then
    # The tests labelled logic: the platform below the windows, the core and every
    # subsystem's logic library, and the kill trials.
    cmake --build "$build" --parallel "$jobs" --target dada_logic_tests
    scope=(-L logic)
else
    cmake --build "$build" --parallel "$jobs"
fi

export QT_QPA_PLATFORM=offscreen
# What the system libraries of a window on X11 do is no finding of the program's.
export ASAN_OPTIONS="detect_leaks=${LEAKS:-1}:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$PWD/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
# A window's system libraries are built without frame pointers: only the full unwinder finds
# them in the stack of what they keep (the session bus), where the suppressions look.
if [ "${SANITIZE_SCOPE:-all}" != logic ]; then LSAN_OPTIONS+=":fast_unwind_on_malloc=0"; fi
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 1800 ${scope[@]:+"${scope[@]}"} "$@"
