#!/usr/bin/env bash
# Installs what is missing, builds everything in parallel and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
cd "$build"
# Every test side by side: each process in a home of its own, each test that types at an X
# server on a display of its own (scripts/x-display.sh).
ctest --output-on-failure --parallel "$jobs" --timeout 600
