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
# A test that types at an X server is timed by that server, the window manager and the machine's
# load, which a full parallel run shares with it: one that fails is run again, up to twice, and
# its failures stay in the output. A test that fails every time still fails the run.
ctest --output-on-failure --parallel "$jobs" --timeout 600 --repeat until-pass:3
