#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_saves.sh CASE XVFB OPENBOX PROGRAM PLAYER DRIVER PICTURES SCRATCH
#
# The real game on an X server of its own, under openbox, while its record
# cannot be written; answers are given by the end-to-end player (PLAYER),
# which sees each one on the screen, and the game is ended by the quit driver
# (DRIVER, x11_quit). The record is katastats.txt in SCRATCH/play.
#   locked:       another process holds katastats.txt.lock with flock(1)
#                 while tiles are answered and one more is fed: the record
#                 stays as it was; once the lock is let go it holds every
#                 answer within seconds, the game still running; then the
#                 window is closed: exit status 0, nothing lost.
#   locked_close, locked_term:
#                 the lock is held while tiles are answered and the game is
#                 ended by closing its window (and pressing Enter on the
#                 warning box that shows), or by SIGTERM: it is gone within
#                 3 s of the request, the record unchanged, the answers kept in
#                 $XDG_STATE_HOME/tirasol/unsaved-*.txt; the lock let go, a
#                 new start in the same folder saves them and removes that file.
#   full, readonly:
#                 the same with the window closed, the record on a small tmpfs
#                 that is full, or mounted read-only; the disk is set right
#                 before the new start. Skip (77) where tmpfs cannot be mounted.
#   kill_rounds:  twenty games of two answers, each killed by SIGKILL at a
#                 random moment within 150 ms of its second answer key: in
#                 each, the record and the journal's answers table have both
#                 gained the first answer and differ by at most the second,
#                 the one in flight when the game was killed.
# Skips (77) when Xvfb or openbox cannot start.
set -euo pipefail

if (($# != 8)); then
    echo "usage: $0 CASE XVFB OPENBOX PROGRAM PLAYER DRIVER PICTURES SCRATCH" >&2
    exit 2
fi
case_name=$1 xvfb=$2 openbox=$3 program=$4 player=$5 driver=$6 pictures=$7 scratch=$8

support="$(dirname "${BASH_SOURCE[0]}")/../support"
# shellcheck source=tests/support/x_server.sh
source "$support/x_server.sh"
# shellcheck source=tests/support/stats_files.sh
source "$support/stats_files.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}
x_server_unavailable() {
    skip "$@"
}
[[ -n $openbox && -x $openbox ]] || skip "openbox is not installed"

lock_pid=
mounted=false
release_lock() {
    if [[ -n $lock_pid ]]; then
        # flock -o leaves the lock to itself alone, not to its sleep.
        kill -TERM "$lock_pid" $(pgrep -P "$lock_pid") 2>/dev/null || true
        wait "$lock_pid" 2>/dev/null || true
    fi
    lock_pid=
}
finish() {
    # A game still running when a step failed is killed here, and its status
    # must not end the clean-up half way.
    set +e
    release_lock
    cleanup
    if $mounted; then
        umount "$scratch/play" || true
    fi
}
trap finish EXIT

answers_in() {
    awk '{ sub(/\r$/, ""); n += $1 + $2 } END { print n + 0 }' "$1"
}

# expect_answers START ANSWERS: the counts of START plus one per line of
# ANSWERS ("INDEX right ..." or "INDEX wrong ..."), on the line of the tile answered.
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

# wait_for FILE_A FILE_B SECONDS: until the two files are the same.
wait_for_same() {
    local i
    for ((i = 0; i < $3 * 20; ++i)); do
        cmp -s "$1" "$2" && return 0
        sleep 0.05
    done
    return 1
}

program_pid=
# launch: starts the game and finds its process under timeout's.
launch() {
    local i
    start_game "$scratch" "$program" 200
    program_pid=
    for ((i = 0; i < 200; ++i)); do
        program_pid=$(pgrep -P "$game_pid" || true)
        [[ -n $program_pid ]] && return 0
        sleep 0.05
    done
    fail "the game did not start"
}

# drive STEP...: the quit driver's steps on the running game.
drive() {
    "$driver" --pid "$program_pid" --limit-ms 3000 "$@" || fail "the quit driver failed at one of: $*"
}

# answer END: the player answers two tiles right and one wrong and ends with
# END (leave or feed); each answer was seen on the screen.
answer() {
    timeout -k 5 200 "$player" --pictures "$pictures" --answers "$scratch/answers.txt" --shots "$scratch/shots" \
        --rights 2 --wrongs 1 --end "$1" --timeout 60 --foot 60 || fail "the player failed; pictures in $scratch/shots"
    cat "$scratch/answers.txt"
}

unsaved_files() {
    find "$XDG_STATE_HOME/tirasol" -name 'unsaved-*.txt' 2>/dev/null || true
}

# A run that was itself killed may have left its tmpfs behind.
if mountpoint -q "$scratch/play" 2>/dev/null; then
    umount "$scratch/play"
fi
rm -rf "$scratch"
mkdir -p "$scratch/play" "$scratch/shots"
case $case_name in
full | readonly)
    mount -t tmpfs -o size=64k,mode=755 tmpfs "$scratch/play" 2>"$scratch/mount.log" ||
        skip "cannot mount a tmpfs: $(cat "$scratch/mount.log")"
    mounted=true
    ;;
esac
write_stats "$scratch/play/hirastats.txt" 109 small
write_stats "$scratch/play/katastats.txt" 124 small
cp "$scratch/play/hirastats.txt" "$scratch/hira.start"
cp "$scratch/play/katastats.txt" "$scratch/kata.start"
kata=$scratch/play/katastats.txt

start_x_server "$xvfb" "$scratch"
start_window_manager "$openbox" "$scratch"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
export PULSE_SERVER="unix:$scratch/no-sound-server"

hold_lock() {
    flock -o "$kata.lock" sleep 600 &
    lock_pid=$!
    local i
    for ((i = 0; i < 100; ++i)); do
        ! flock -n "$kata.lock" true && return 0
        sleep 0.05
    done
    fail "the lock was not taken"
}

# restart_and_expect: a new start in the same folder saves what was kept,
# removes the kept file and ends cleanly when its window is closed.
restart_and_expect() {
    launch
    wait_for_same "$scratch/kata.expected" "$kata" 10 ||
        fail "10 s after the new start katastats.txt does not hold the kept answers"
    [[ -z $(unsaved_files) ]] || fail "the kept answers' file is still there: $(unsaved_files)"
    drive window close gone:3000
    wait_for_game "$scratch"
    expect_clean_exit
    cmp "$scratch/kata.expected" "$kata" || fail "katastats.txt changed at the end"
}

# quit_unsaved HOW: ends the game by HOW (close or term) while its record
# cannot be written; the answers must then wait in the state folder.
quit_unsaved() {
    local started=$SECONDS
    if [[ $1 == close ]]; then
        # The warning box tells that the answers are kept; its OK ends the game.
        drive window close await:ATTENTION key:return gone:3000
    else
        drive term
    fi
    wait_for_game "$scratch"
    echo "the game ended with status $game_status in about $((SECONDS - started)) s"
    ((game_status != 124 && game_status != 137)) || fail "the game did not end by itself"
    cmp "$scratch/kata.start" "$kata" || fail "katastats.txt changed though it could not be written"
    local kept
    kept=$(unsaved_files)
    [[ $(wc -w <<<"$kept") -eq 1 ]] || fail "not one file of kept answers in $XDG_STATE_HOME/tirasol: '$kept'"
    echo "kept in $kept:"
    cat "$kept"
}

case $case_name in
locked)
    hold_lock
    launch
    answer feed
    kill -0 "$program_pid" 2>/dev/null || fail "the game ended"
    cmp "$scratch/kata.start" "$kata" || fail "katastats.txt changed while its lock was held"
    expect_answers "$scratch/kata.start" "$scratch/answers.txt" >"$scratch/kata.expected"
    release_lock
    wait_for_same "$scratch/kata.expected" "$kata" 10 ||
        fail "10 s after the lock was let go katastats.txt does not hold every answer"
    kill -0 "$program_pid" 2>/dev/null || fail "the game ended"
    drive window close gone:3000
    wait_for_game "$scratch"
    expect_clean_exit
    cmp "$scratch/kata.expected" "$kata" || fail "katastats.txt changed at the end"
    [[ -z $(unsaved_files) ]] || fail "answers were left in $(unsaved_files)"
    ;;
locked_close | locked_term)
    hold_lock
    launch
    answer leave
    expect_answers "$scratch/kata.start" "$scratch/answers.txt" >"$scratch/kata.expected"
    quit_unsaved "${case_name#locked_}"
    release_lock
    restart_and_expect
    ;;
full)
    # What the disk has left is taken up, so that no save can be written.
    dd if=/dev/zero of="$scratch/play/filler" bs=1k 2>/dev/null || true
    launch
    answer leave
    expect_answers "$scratch/kata.start" "$scratch/answers.txt" >"$scratch/kata.expected"
    quit_unsaved close
    rm "$scratch/play/filler"
    restart_and_expect
    ;;
readonly)
    mount -o remount,ro "$scratch/play" || skip "cannot mount the tmpfs read-only"
    launch
    answer leave
    expect_answers "$scratch/kata.start" "$scratch/answers.txt" >"$scratch/kata.expected"
    quit_unsaved close
    mount -o remount,rw "$scratch/play"
    restart_and_expect
    ;;
kill_rounds)
    command -v sqlite3 >/dev/null || skip "sqlite3 is not installed to read the journal"
    journal=$scratch/play/tirasol-journal.sqlite
    rows() {
        if [[ -e $journal ]]; then
            sqlite3 -readonly "$journal" 'SELECT count(*) FROM answers'
        else
            echo 0
        fi
    }
    answer_keys=(key:tab key:return idle)
    for ((round = 1; round <= 20; ++round)); do
        before_record=$(answers_in "$kata") before_rows=$(rows)
        launch
        # The first answer is saved before the second is given; the kill falls
        # somewhere within 150 ms of the second answer's key.
        drive window idle key:ctrl+k idle "${answer_keys[@]}" key:1 changed:"$kata":10000 idle sleep:200 \
            "${answer_keys[@]}" key:2 sleep:$((RANDOM % 150)) kill
        wait_for_game "$scratch" >/dev/null
        ((game_status == 128 + 9)) || fail "round $round: the game ended with status $game_status, not by SIGKILL"
        record=$(($(answers_in "$kata") - before_record)) journal_rows=$(($(rows) - before_rows))
        echo "round $round: $record answers in the record, $journal_rows in the journal"
        ((record >= 1 && record <= 2)) || fail "round $round: the record gained $record answers, not 1 or 2"
        ((journal_rows >= 1 && journal_rows <= 2)) ||
            fail "round $round: the journal gained $journal_rows answers, not 1 or 2"
        ((record - journal_rows <= 1 && journal_rows - record <= 1)) || fail "round $round: they differ by more than one"
    done
    record=$(($(answers_in "$kata") - $(answers_in "$scratch/kata.start"))) journal_rows=$(rows)
    # Each kill may have taken its answer in flight from one of the two, and
    # only that: the rounds above hold each to one answer.
    echo "in all: $record answers in the record, $journal_rows in the journal"
    ;;
*) fail "unknown case '$case_name'" ;;
esac
cmp "$scratch/hira.start" "$scratch/play/hirastats.txt" || fail "hirastats.txt changed"
echo "PASS: $case_name"
