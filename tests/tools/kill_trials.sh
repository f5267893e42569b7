#!/usr/bin/env bash
# Kill trials: stops the driver program with kill -9 at random moments of each long write
# and checks that the file at its final name is then the whole old file or the whole new one,
# with SQLite's integrity check ok, or for a PDF a whole one (by content and by the file's
# identity: kill_driver).
#
#   kill_trials.sh DRIVER [TRIALS [OPERATION...]]
#
# DRIVER is the built kill_driver; TRIALS per operation (20 by default, as ctest runs it; give
# more by hand); the operations default to all of them. Three undisturbed runs, started as the
# trials' runs are, time the operation and the moment its new file takes the final name (its
# identity changes, as the run itself notes it and prints it; a watcher out here would slow the
# run it times and miss a rename the run ends with). Each trial stops the run at a random
# moment of its own share of a window:
# twice the middle one of those moments for an operation that puts a new file in place, so that about
# half the trials stop it before and half after; one and a half times the longest run for one
# that writes in place, so the first trials stop it early and the last ones after it ended.
# Exits 1 when any trial
# left a file that is neither (it is kept, and its folder named, when KEEP_FAILED is set),
# and when an operation's trials never saw one of the two outcomes: such trials could not
# have failed (after three rounds of timing and trials, see below).
set -u

driver=${1:?usage: kill_trials.sh DRIVER [TRIALS [OPERATION...]]}
trials=${2:-20}
shift $(( $# < 2 ? $# : 2 ))
ops=("$@")
[ ${#ops[@]} -gt 0 ] || ops=(upgrade renewal compaction import-new import-over save students electives pdf settings)

work=$(mktemp -d "${TMPDIR:-/tmp}/kill-trials.XXXXXX")
[ -n "${KEEP_FAILED:-}" ] || trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# The driver's home and folders are the trials' own: nothing it or Qt keeps reaches the user's.
export HOME="$work/home" TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/home/.run"
mkdir -p "$HOME/Documents" "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" \
    "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Sets now to the wall clock in microseconds, read without starting a program where bash can
# (a program started takes a few ms of the moments timed).
clock() {
    if [ -n "${EPOCHREALTIME:-}" ]; then now=${EPOCHREALTIME/[.,]/}; else now=$(( $(date +%s%N) / 1000 )); fi
}

# How long a sleep takes beyond what it is asked for (starting the sleep program, a few ms):
# a trial's sleep is that much shorter, so that its kill comes at the moment chosen.
sleep_lag() {
    local best=0 start
    for _ in 1 2 3 4 5; do
        clock; start=$now
        sleep 0
        clock
        if [ "$best" -eq 0 ] || [ $(( now - start )) -lt "$best" ]; then best=$(( now - start )); fi
    done
    lag=$best
}

# Runs the operation in folder in the background, as a trial does, and sets took to the
# microseconds it ran and placed to those after which the final name held a new file (0: never).
time_run() {
    local folder=$1 start at
    clock; start=$now
    "$driver" run "$op" "$folder" >"$folder.out" 2>/dev/null &
    wait $!
    clock; took=$(( now - start ))
    at=$(sed -n 's/^placed //p' "$folder.out")
    rm -f "$folder.out"
    placed=0
    if [ -n "$at" ]; then
        placed=$(( at - start ))
        [ "$placed" -gt 0 ] || placed=1
    fi
}

failed=0
sleep_lag
for op in "${ops[@]}"; do
    base="$work/$op"
    if ! "$driver" prepare "$op" "$base"; then
        echo "$op: the trial's files could not be prepared"
        failed=1
        continue
    fi
    # A window timed while the machine's other work changed (a parallel test run starting or
    # ending) can put every trial on one side of the rename: such an operation is timed and
    # tried again, up to three rounds, before its trials count as never seeing an outcome.
    for round in 1 2 3; do
        span=0 moment=0 moments=()
        for run in 1 2 3; do
            cp -r "$base" "$work/timing"
            time_run "$work/timing"
            [ "$took" -le "$span" ] || span=$took
            [ "$placed" -eq 0 ] || moments+=("$placed")
            rm -rf "$work/timing"
        done
        # The middle one of the moments seen: a run slowed or sped by the machine's other work
        # moves the window less than the earliest or the latest would.
        if [ ${#moments[@]} -gt 0 ]; then
            moment=$(printf '%s\n' "${moments[@]}" | sort -n | sed -n "$(( (${#moments[@]} + 1) / 2 ))p")
        fi
        if [ "$moment" -gt 0 ]; then reach=$(( moment * 2 )); else reach=$(( span * 3 / 2 )); fi

        old=0 new=0 bad=0
        for ((i = 1; i <= trials; i++)); do
            dir="$work/$op-$i"
            cp -r "$base" "$dir"
            "$driver" mark "$op" "$dir"
            share=$(( reach / trials ))
            delay=$(( (i - 1) * share + (RANDOM * 32768 + RANDOM) % (share + 1) ))
            clock; start=$now
            "$driver" run "$op" "$dir" >/dev/null 2>&1 &
            pid=$!
            # Counted from the start of the run, as the timing runs count their moments.
            clock; rest=$(( start + delay - now - lag ))
            [ "$rest" -le 0 ] || sleep "$(printf '%d.%06d' $((rest / 1000000)) $((rest % 1000000)))"
            kill -9 "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            result=$("$driver" check "$op" "$dir" 2>&1)
            case "$result" in
                old) old=$((old + 1)) ;;
                new) new=$((new + 1)) ;;
                *)
                    bad=$((bad + 1))
                    echo "$op, trial $i, killed after $delay us: $result${KEEP_FAILED:+ (kept in $dir)}"
                    ;;
            esac
            [ -n "${KEEP_FAILED:-}" ] && [ "$result" != old ] && [ "$result" != new ] || rm -rf "$dir"
        done
        placing=", written in place"
        [ "$moment" -eq 0 ] || placing=", its new file in place after $((moment / 1000)) ms"
        echo "$op: $trials trials over $((reach / 1000)) ms (a run takes $((span / 1000)) ms$placing):" \
            "old $old, new $new, half-done $bad"
        [ "$bad" -eq 0 ] || failed=1
        if [ "$bad" -eq 0 ] && { [ "$old" -eq 0 ] || [ "$new" -eq 0 ]; } && [ "$round" -lt 3 ]; then
            echo "$op: the trials never saw the $([ "$old" -eq 0 ] && echo old || echo new) file; timed and tried again"
            continue
        fi
        if [ "$old" -eq 0 ] || [ "$new" -eq 0 ]; then
            echo "$op: the trials never saw the $([ "$old" -eq 0 ] && echo old || echo new) file"
            failed=1
        fi
        break
    done
done
exit $failed
