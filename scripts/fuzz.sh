#!/usr/bin/env bash
# Fuzzes the student import with libFuzzer for a while: builds the fuzz target in a folder of
# its own with clang (instrumented, with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs it from its seed corpus in tests/data/student_import.
#
#   scripts/fuzz.sh [seconds]       60 by default
#
# The inputs it finds worth keeping go to build-fuzz/corpus (not into the tree); an input that
# fails is written to build-fuzz/findings/ and the run stops there. Copy a failing input into
# tests/data/student_import once its fault is mended: ctest replays that corpus in every build.
# JOBS sets the parallel jobs of the build (3 by default), FUZZ_BUILD_DIR the folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDADA_FUZZ=ON \
    -DDADA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "${JOBS:-3}" --target fuzz_student_import

mkdir -p "$build/corpus/student_import" "$build/findings"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
"$build/tests/fuzz_student_import" -max_total_time="$seconds" -max_len=4096 \
    -dict=tests/data/student_import.dict \
    -artifact_prefix="$build/findings/" \
    "$build/corpus/student_import" tests/data/student_import
