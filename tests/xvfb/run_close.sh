#!/usr/bin/env bash
# run_close.sh XVFB PROGRAM CLOSER SCRATCH START STOP
#
# Runs the real game on an X server of its own in the folder SCRATCH, ends it,
# and checks the statistics files it leaves there.
#   START  empty:  no statistics files yet; both are created at exit, all zero.
#          counts: canonical files with counts; they come back byte-identical.
#   STOP   close:  a WM_DELETE_WINDOW request, as from a window manager.
#          term:   SIGTERM, as from a session ending or `kill`.
set -euo pipefail

if (($# != 6)); then
    echo "usage: $0 XVFB PROGRAM CLOSER SCRATCH START STOP" >&2
    exit 2
fi
xvfb=$1 program=$2 closer=$3 scratch=$4 start=$5 stop=$6

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# shellcheck source=tests/xvfb/x_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

rm -rf "$scratch"
mkdir -p "$scratch/play" "$scratch/expected" "$scratch/runtime"
chmod 700 "$scratch/runtime"

# Writes N canonical lines "RIGHT WRONG" with CRLF; with counts, a spread of
# values that includes a negative and the largest count a line can hold.
write_stats() {
    local file=$1 lines=$2 kind=$3 k
    : >"$file"
    for ((k = 1; k <= lines; ++k)); do
        if [[ $kind == empty ]]; then
            printf '0 0\r\n' >>"$file"
        elif ((k == 1)); then
            printf '32767 0\r\n' >>"$file"
        elif ((k == 2)); then
            printf -- '-3 4\r\n' >>"$file"
        else
            printf '%d %d\r\n' $(((k * 37) % 101)) $(((k * 11) % 7)) >>"$file"
        fi
    done
}

case $start in
empty) ;;
counts)
    write_stats "$scratch/play/hirastats.txt" 109 counts
    write_stats "$scratch/play/katastats.txt" 124 counts
    ;;
*) fail "unknown start '$start'" ;;
esac
write_stats "$scratch/expected/hirastats.txt" 109 "$start"
write_stats "$scratch/expected/katastats.txt" 124 "$start"

start_x_server "$xvfb" "$scratch"

# timeout passes a SIGTERM on to the game and ends a hung one; the script's own
# limits stay below the test's TIMEOUT so the trap always removes the server.
(cd "$scratch/play" && exec timeout -k 10 90 "$program") >"$scratch/game.log" 2>&1 &
game_pid=$!

case $stop in
close)
    "$closer" --timeout 60 Tirasol || fail "the window never showed"
    ;;
term)
    "$closer" --wait-only --timeout 60 Tirasol || fail "the window never showed"
    kill -TERM "$game_pid"
    ;;
*) fail "unknown stop '$stop'" ;;
esac

status=0
wait "$game_pid" || status=$?
game_pid=
echo "--- the game's output"
cat "$scratch/game.log"
echo "---"
((status != 124 && status != 137)) || fail "the game did not end within 90 s"
((status == 0)) || fail "the game exited with status $status"

# Nothing but the two files: no temporary file of the save is left behind.
actual=$(find "$scratch/play" -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')
[[ $actual == "hirastats.txt katastats.txt " ]] ||
    fail "the folder holds '$actual' instead of the two statistics files"
for name in hirastats.txt katastats.txt; do
    cmp "$scratch/expected/$name" "$scratch/play/$name" ||
        fail "$name differs from what was expected (expected/ and play/ in $scratch)"
done
echo "PASS: $start/$stop"
