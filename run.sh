#!/usr/bin/env bash
# Installs what is missing, builds the program (release) and starts it; the first time it also
# installs the example school. Each step prints one line; the full output of every step goes
# to build-release/run.log and is shown only when a step fails.
set -euo pipefail
cd "$(dirname "$0")"

build=build-release
log="$build/run.log"
mkdir -p "$build"
: >"$log"

# step TEXT COMMAND...: prints TEXT, runs the command with its output in the log; on failure
# shows what the command wrote and stops.
step() {
    local text=$1
    shift
    echo "$text"
    local start
    start=$(wc -l <"$log")
    if ! "$@" >>"$log" 2>&1; then
        echo "Failed: $text" >&2
        tail -n +"$((start + 1))" "$log" >&2
        echo "(the full log is in $log)" >&2
        exit 1
    fi
}

step "Installing what is missing ..." ./scripts/install-deps.sh

if [ -x "$build/bin/dadadedeziv" ]; then
    what="Building DadadeDeziv ..."
else
    what="Building DadadeDeziv (first time, about two minutes) ..."
fi
step "$what" bash -c "cmake -S . -B '$build' -G Ninja -DCMAKE_BUILD_TYPE=Release &&
    cmake --build '$build' --parallel '$(nproc)' --target dadadedeziv dada_install_example"

# A new user opens a real school at once: the example school goes into "TimeTables" in the
# documents folder as "example.plr" when no such file is there yet.
if ! "$build/tools/dada_install_example" "$build/bin" 2>>"$log"; then
    echo "The example school could not be installed (see $log)." >&2
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
    echo "No display found (DISPLAY is not set). Start ./run.sh inside a desktop session," >&2
    echo "or under a virtual display: xvfb-run ./run.sh" >&2
    exit 1
fi

exec "$build/bin/dadadedeziv" "$@"
