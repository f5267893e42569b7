#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and ends the display with it:
#
#   scripts/x-display.sh build/tests/test_app_x11 --gtest_filter='Closings/*'
#
# Xvfb chooses a free display number itself (-displayfd: it takes the number's lock file as it
# starts, so displays started at once never share a number), listens on no TCP port, and takes
# only clients that hold the cookie made for it here (XAUTHORITY in a folder of the run's own).
# The server dies with this script, also when the script is killed (a test's timeout). The
# command's exit status is the script's. X_SCREEN sets the screen (1280x1024x24).
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: x-display.sh COMMAND [ARGUMENTS...]" >&2; exit 2; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/x-display.XXXXXX")
server=
finish() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$folder"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server reads every cookie in its file, whatever display the entry names.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$folder/server"
xauth -q -f "$folder/server" add :0 MIT-MAGIC-COOKIE-1 "$cookie"

# The number arrives on the pipe once the server takes connections.
mkfifo "$folder/number"
setpriv --pdeathsig KILL -- Xvfb -displayfd 3 -nolisten tcp -auth "$folder/server" \
    -screen 0 "${X_SCREEN:-1280x1024x24}" 3>"$folder/number" >"$folder/log" 2>&1 &
server=$!
number=
read -r -t 30 number <"$folder/number" || true
if [ -z "$number" ]; then
    echo "x-display.sh: Xvfb did not start:" >&2
    cat "$folder/log" >&2
    exit 1
fi

export XAUTHORITY="$folder/client" DISPLAY=":$number"
: >"$XAUTHORITY"
xauth -q add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
status=0
"$@" || status=$?
exit "$status"
