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
# identity changes). Each trial stops the run at a random moment of its own share of a window:
# twice the earliest such moment for an operation that puts a new file in place, so that about
# half the trials stop it before and half after; one and a half times the longest run for one
# that writes in place, so the first trials stop it early and the last ones after it ended.
# Exits 1 when any trial
# left a file that is neither (it is kept, and its folder named, when KEEP_FAILED is set),
# and when an operation's trials never saw one of the two outcomes: such trials could not
# have failed.
set -u

driver=${1:?usage: kill_trials.sh DRIVER [TRIALS [OPERATION...]]}
trials=${2:-20}
shift $(( $# < 2 ? $# : 2 ))
ops=("$@")
[ ${#ops[@]} -gt 0 ] || ops=(upgrade renewal compaction import-new import-over save students electives pdf settings)

work=$(mktemp -d "${TMPDIR:-/tmp}/kill-trials.XXXXXX")
[ -n "${KEEP_FAILED:-}" ] || trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

now_us() { echo $(( $(date +%s%N) / 1000 )); }
identity() { stat -c %i "$1" 2>/dev/null || echo absent; }

# Runs the operation in folder in the background, as a trial does, and sets took to the
# microseconds it ran and placed to those after which the final name held a new file (0: never).
time_run() {
    local folder=$1 target before start pid
    target=$("$driver" final "$op" "$folder")
    before=$(identity "$target")
    start=$(now_us)
    "$driver" run "$op" "$folder" >/dev/null 2>&1 &
    pid=$!
    placed=0
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$placed" -eq 0 ] && [ "$(identity "$target")" != "$before" ]; then
            placed=$(( $(now_us) - start ))
        fi
    done
    wait "$pid"
    took=$(( $(now_us) - start ))
    if [ "$placed" -eq 0 ] && [ "$(identity "$target")" != "$before" ]; then placed=$took; fi
}

failed=0
for op in "${ops[@]}"; do
    base="$work/$op"
    if ! "$driver" prepare "$op" "$base"; then
        echo "$op: the trial's files could not be prepared"
        failed=1
        continue
    fi
    span=0 moment=0
    for run in 1 2 3; do
        cp -r "$base" "$work/timing"
        time_run "$work/timing"
        [ "$took" -le "$span" ] || span=$took
        if [ "$placed" -gt 0 ] && { [ "$moment" -eq 0 ] || [ "$placed" -lt "$moment" ]; }; then
            moment=$placed
        fi
        rm -rf "$work/timing"
    done
    if [ "$moment" -gt 0 ]; then reach=$(( moment * 2 )); else reach=$(( span * 3 / 2 )); fi

    old=0 new=0 bad=0
    for ((i = 1; i <= trials; i++)); do
        dir="$work/$op-$i"
        cp -r "$base" "$dir"
        "$driver" mark "$op" "$dir"
        share=$(( reach / trials ))
        delay=$(( (i - 1) * share + (RANDOM * 32768 + RANDOM) % (share + 1) ))
        "$driver" run "$op" "$dir" >/dev/null 2>&1 &
        pid=$!
        sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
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
    if [ "$old" -eq 0 ] || [ "$new" -eq 0 ]; then
        echo "$op: the trials never saw the $([ "$old" -eq 0 ] && echo old || echo new) file"
        failed=1
    fi
done
exit $failed
