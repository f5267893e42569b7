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
ctest --output-on-failure --parallel "$jobs" --timeout 600 -E '^(Commands/)?X11'
# The keys typed at a virtual X server, one test at a time. Under a window manager a key typed
# as a preview hands over to its file dialog is still lost now and then: such a test is run
# again, up to three times, and fails only when it fails every time.
ctest --output-on-failure --timeout 600 -R '^(Commands/)?X11' --repeat until-pass:3
