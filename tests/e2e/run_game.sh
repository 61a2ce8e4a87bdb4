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
xvfb=$1 program=$2 player=$3 pictures=$4 scratch=$5

support="$(dirname "${BASH_SOURCE[0]}")/../support"
# shellcheck source=tests/support/x_server.sh
source "$support/x_server.sh"
# shellcheck source=tests/support/stats_files.sh
source "$support/stats_files.sh"

# expect_answers START ANSWERS: the counts of START plus one per line of
# ANSWERS ("INDEX right" or "INDEX wrong"), on the line of the tile answered.
expect_answers() {
    awk -v answers="$2" '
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
        }' "$1"
}

rm -rf "$scratch"
mkdir -p "$scratch/play" "$scratch/expected" "$scratch/shots"
# Counts from an earlier session, so the answers must be added to what was
# read, not written in its place.
write_stats "$scratch/play/hirastats.txt" 109 small
write_stats "$scratch/play/katastats.txt" 124 small
cp "$scratch/play/hirastats.txt" "$scratch/expected/hirastats.txt"
cp "$scratch/play/katastats.txt" "$scratch/katastats.start"

start_x_server "$xvfb" "$scratch"
# Tiles are recognised pixel for pixel, so nothing may scale the window.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
start_game "$scratch" "$program" 210

started=$SECONDS
player_status=0
timeout -k 5 200 "$player" --pictures "$pictures" --answers "$scratch/answers.txt" \
    --shots "$scratch/shots" --timeout 60 || player_status=$?
echo "--- the player took $((SECONDS - started)) s"
if ((player_status != 0)); then
    kill -TERM "$game_pid" 2>/dev/null || true
fi
wait_for_game "$scratch"
((player_status == 0)) || fail "the player failed (status $player_status); pictures in $scratch/shots"
expect_clean_exit

echo "--- answers (katakana index, outcome)"
cat "$scratch/answers.txt"
rights=$(grep -c ' right$' "$scratch/answers.txt" || true)
wrongs=$(grep -c ' wrong$' "$scratch/answers.txt" || true)
((rights >= 2 && wrongs >= 2)) || fail "only $rights right and $wrongs wrong answers were given"

expect_answers "$scratch/katastats.start" "$scratch/answers.txt" >"$scratch/expected/katastats.txt"
expect_stats_files "$scratch"

if [[ -n ${TIRASOL_E2E_SCREENSHOT:-} ]]; then
    cp "$scratch/shots/screenshot.png" "$TIRASOL_E2E_SCREENSHOT"
    echo "screenshot copied to $TIRASOL_E2E_SCREENSHOT"
fi
echo "PASS: $rights right and $wrongs wrong answers counted"
