#!/usr/bin/env bash
# Installs what is missing, builds the program (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target dadadedeziv

# A new user opens a real school at once: the medium example school goes into "TimeTables"
# in the documents folder as "example.plr" when no such file is there yet.
if cmake --build "$build" --parallel "$(nproc)" --target bench_examples >/dev/null; then
    "$build/bin/bench_examples" --install-example >/dev/null ||
        echo "The example school could not be written." >&2
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
    echo "No display found (DISPLAY is not set). Start ./run.sh inside a desktop session," >&2
    echo "or under a virtual display: xvfb-run ./run.sh" >&2
    exit 1
fi

exec "$build/bin/dadadedeziv" "$@"
