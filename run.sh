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

# The build shows its progress as a count of steps on a terminal: the first build compiles the
# whole program (a few minutes on four cores), a later one only what changed.
on_terminal=no
[ -t 1 ] && on_terminal=yes
build_program() {
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDADA_DEBUG_INFO=none || return 1
    cmake --build "$build" --parallel "$(nproc)" --target dadadedeziv dada_install_example &
    local pid=$! last=""
    if [ "$on_terminal" = yes ]; then
        while kill -0 "$pid" 2>/dev/null; do
            local now
            now=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 1 | tr -d '[]')
            if [ -n "$now" ] && [ "$now" != "$last" ]; then
                printf '\r  step %s of %s ' "${now%/*}" "${now#*/}" >/dev/tty
                last=$now
            fi
            sleep 1
        done
        [ -z "$last" ] || printf '\r\033[K' >/dev/tty
    fi
    wait "$pid"
}
if [ -x "$build/bin/dadadedeziv" ]; then
    what="Building DadadeDeziv ..."
else
    what="Building DadadeDeziv (the first time takes a few minutes; the steps are counted) ..."
fi
step "$what" build_program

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

# Qt wants a private runtime folder and complains on every start when the session has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/dadadedeziv-runtime-$(id -u)"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true
    if [ ! -O "$XDG_RUNTIME_DIR" ] || ! chmod 700 "$XDG_RUNTIME_DIR" 2>/dev/null; then
        XDG_RUNTIME_DIR=$(mktemp -d)
    fi
    export XDG_RUNTIME_DIR
fi

exec "$build/bin/dadadedeziv" "$@"
