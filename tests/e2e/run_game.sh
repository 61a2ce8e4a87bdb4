#!/usr/bin/env bash
# run_game.sh XVFB PROGRAM PLAYER PICTURES SCRATCH
#
# Plays a katakana game on an X server of its own: the real executable runs in
# SCRATCH/play, the player drives it with mouse and keyboard events, answers
# some tiles right and some wrong and closes the window. The statistics files
# left behind must hold the counts they started with plus exactly the answers
# the player saw on the screen.
#
# Pictures of the game go to SCRATCH/shots. With TIRASOL_E2E_SCREENSHOT set to
# a path, a passing run copies its picture of the game in progress there (a
# list of readings open over a well-filled board), e.g. docs/screenshot.png.
set -euo pipefail

if (($# != 5)); then
    echo "usage: $0 XVFB PROGRAM PLAYER PICTURES SCRATCH" >&2
    exit 2
fi
xvfb=$1 program=$(realpath "$2") player=$3 pictures=$4 scratch=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# shellcheck source=tests/xvfb/x_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/../xvfb/x_server.sh"

rm -rf "$scratch"
mkdir -p "$scratch/play" "$scratch/expected" "$scratch/runtime" "$scratch/shots"
chmod 700 "$scratch/runtime"

# Counts from an earlier session, so the answers must be added to what was
# read, not written in its place.
write_stats() {
    local file=$1 lines=$2 k
    : >"$file"
    for ((k = 1; k <= lines; ++k)); do
        printf '%d %d\r\n' $(((k * 7) % 5)) $(((k * 3) % 4)) >>"$file"
    done
}
write_stats "$scratch/play/hirastats.txt" 109
write_stats "$scratch/play/katastats.txt" 124
cp "$scratch/play/hirastats.txt" "$scratch/expected/hirastats.txt"
cp "$scratch/play/katastats.txt" "$scratch/katastats.start"

start_x_server "$xvfb" "$scratch"
# Tiles are recognised pixel for pixel, so nothing may scale the window.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI

# The script's own limits stay below the test's TIMEOUT, so the trap always
# removes the server and the game.
(cd "$scratch/play" && exec timeout -k 10 210 "$program") >"$scratch/game.log" 2>&1 &
game_pid=$!

started=$SECONDS
player_status=0
timeout -k 5 200 "$player" --pictures "$pictures" --answers "$scratch/answers.txt" \
    --shots "$scratch/shots" --timeout 60 || player_status=$?
echo "--- the player took $((SECONDS - started)) s"

if ((player_status != 0)); then
    kill -TERM "$game_pid" 2>/dev/null || true
fi
status=0
wait "$game_pid" || status=$?
game_pid=
echo "--- the game's output"
cat "$scratch/game.log"
echo "---"
((player_status == 0)) || fail "the player failed (status $player_status); pictures in $scratch/shots"
((status != 124 && status != 137)) || fail "the game did not end within 210 s"
((status == 0)) || fail "the game exited with status $status"

echo "--- answers (katakana index, outcome)"
cat "$scratch/answers.txt"
rights=$(grep -c ' right$' "$scratch/answers.txt" || true)
wrongs=$(grep -c ' wrong$' "$scratch/answers.txt" || true)
((rights >= 2 && wrongs >= 2)) || fail "only $rights right and $wrongs wrong answers were given"

# The starting counts plus one per answer, on the line of the tile answered.
awk -v answers="$scratch/answers.txt" '
    BEGIN {
        while ((getline line < answers) > 0) {
            split(line, field, " ")
            if (field[2] == "right") right[field[1]]++
            else wrong[field[1]]++
        }
    }
    {
        sub(/\r$/, "")
        printf "%d %d\r\n", $1 + right[NR], $2 + wrong[NR]
    }' "$scratch/katastats.start" >"$scratch/expected/katastats.txt"

actual=$(find "$scratch/play" -mindepth 1 -printf '%f\n' | sort | tr '\n' ' ')
[[ $actual == "hirastats.txt katastats.txt " ]] ||
    fail "the folder holds '$actual' instead of the two statistics files"
for name in hirastats.txt katastats.txt; do
    cmp "$scratch/expected/$name" "$scratch/play/$name" ||
        fail "$name differs from what was expected (expected/ and play/ in $scratch)"
done

if [[ -n ${TIRASOL_E2E_SCREENSHOT:-} ]]; then
    cp "$scratch/shots/screenshot.png" "$TIRASOL_E2E_SCREENSHOT"
    echo "screenshot copied to $TIRASOL_E2E_SCREENSHOT"
fi
echo "PASS: $rights right and $wrongs wrong answers counted"
