#!/usr/bin/env bash
# Compiles the changed source files each on its own (syntax only, as a build with
# -DDADA_UNITY=OFF -DDADA_PCH=OFF does), so that a file that compiles only inside its unity
# batch, or only on a precompiled header that brings a Qt header it does not include itself,
# is found before it lands. The source files that include a changed header, directly or through
# other headers of the tree, are compiled as well: a header that stops bringing what its
# includers use breaks them, not itself. A header changed in comments or spacing only brings
# none in. The headers from outside the tree that several files read before their first line
# of code are precompiled once for them, which leaves each file reading what it includes
# itself, in its order (scripts/check-alone.py).
#
#   scripts/check-alone.sh            the files changed in the last six hours of the history
#   scripts/check-alone.sh REV        the files changed since REV
#   scripts/check-alone.sh --all      every file (some 20 minutes of processor time)
#
# The build folder build-alone keeps its configuration between runs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ALONE_BUILD:-build-alone}
jobs=${JOBS:-$(nproc)}

files=()
if [ "${1:-}" != "--all" ]; then
    if [ -n "${1:-}" ]; then
        base=$1
    else
        # The newest commit older than six hours before HEAD: what the last session changed.
        since=$(( $(git log -1 --format=%ct HEAD) - 6 * 3600 ))
        base=$(git rev-list -1 --before="$since" HEAD 2>/dev/null || true)
        [ -n "$base" ] || base=$(git rev-list --max-parents=0 HEAD | tail -n 1)
    fi
    # Changes not yet committed count as well: the check runs before a commit too.
    mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- \
        'src/*.cpp' 'tests/*.cpp' 'tools/*.cpp' 'app/*.cpp' 'bench/*.cpp' \
        'src/*.h' 'tests/*.h' 'tools/*.h' 'app/*.h' 'bench/*.h')
    if [ ${#files[@]} -eq 0 ]; then
        echo "No source file or header changed since $base."
        exit 0
    fi
    echo "Compiling the source files changed since $(git rev-parse --short "$base"), and their" \
        "includers, on their own"
    files=(--base "$base" "${files[@]}")
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDADA_UNITY=OFF \
    -DDADA_PCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
python3 scripts/check-alone.py "$build" "$jobs" "${files[@]}"
