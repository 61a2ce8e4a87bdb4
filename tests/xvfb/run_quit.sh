#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_quit.sh CASE XVFB PROGRAM DRIVER SCRATCH [OPENBOX]
#
# Runs the real game in SCRATCH/play on an X server of its own and asks it to
# end while it is busy; it must be gone within a second of the request, with
# every answer it was given on disk and nothing else left in its folder.
#   queued:           Ctrl+K, then 40 presses of Space queued behind the
#                     game start's drops, then SIGTERM.
#   repeat:           under openbox, Space held down for two seconds, its
#                     auto-repeat piling up drops, then SIGTERM.
#   shake:            an answer by keys, SIGTERM 50 ms later, during the
#                     shake if the answer was wrong.
#   wrong_killed:     an answer by keys, SIGKILL 60 ms later (in the shake's
#                     400 ms if wrong), until one of
#                     them was wrong (six games at most): each answer must be
#                     on disk.
#   save_fails_term:  katastats.txt is a FIFO, so the answer's save fails;
#                     SIGTERM ends the game at once, saying so on stderr and
#                     with exit status 1.
#   save_fails_close: the same, but the window is closed: the warning box
#                     shows, and SIGTERM then ends the game at once.
#   typed_STATE_MS:   an answer by keys, SIGTERM MS ms after its digit; in
#                     STATE idle it is typed on a board where nothing moves,
#                     in shake during a wrong answer's shake, in space after
#                     a right answer and the space bar, during the drop. Every
#                     answer must be on disk.
#   notice:           under openbox, a record read with changes: its notice
#                     shows, and the game keeps the keyboard, so the first
#                     Ctrl+H starts a game and the first Space feeds a tile
#                     while the notice stays.
#   leftovers:        temporary files and lock-removal files of a killed
#                     save, and a lock file of another host, lie in the
#                     folder: the first answer is on disk within a second and
#                     they are gone; the learner's own files stay.
# QUIT_LIMIT_MS (1000) and KILL_AFTER_MS (60) widen the bounds for a build
# that runs slower, such as one with sanitizers, which also scan for leaks at
# the end.
set -euo pipefail

if (($# < 5)); then
    echo "usage: $0 CASE XVFB PROGRAM DRIVER SCRATCH [OPENBOX]" >&2
    exit 2
fi
case_name=$1 xvfb=$2 program=$3 driver=$4 scratch=$5 openbox=${6:-}

support="$(dirname "${BASH_SOURCE[0]}")/../support"
# shellcheck source=tests/support/x_server.sh
source "$support/x_server.sh"
# shellcheck source=tests/support/stats_files.sh
source "$support/stats_files.sh"

limit_ms=${QUIT_LIMIT_MS:-1000} kill_after_ms=${KILL_AFTER_MS:-60}
openbox_pid=
stop_openbox() {
    [[ -n $openbox_pid ]] && kill -TERM "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
    openbox_pid=
    return 0
}
trap 'stop_openbox; cleanup' EXIT

# answers_in FILE: every count of the file added up.
answers_in() {
    awk '{ sub(/\r$/, ""); n += $1 + $2 } END { print n + 0 }' "$1"
}
wrongs_in() {
    awk '{ sub(/\r$/, ""); n += $2 } END { print n + 0 }' "$1"
}

# play STEP...: starts the game, runs the driver's steps on it, waits for it.
play() {
    start_game "$scratch" "$program" 60
    local program_pid i driver_status=0
    for ((i = 0; i < 100; ++i)); do
        program_pid=$(pgrep -P "$game_pid" || true)
        [[ -n $program_pid ]] && break
        sleep 0.05
    done
    [[ -n $program_pid ]] || fail "the game did not start"
    "$driver" --pid "$program_pid" --limit-ms "$limit_ms" "$@" || driver_status=$?
    if ((driver_status != 0)); then
        kill -KILL "$program_pid" 2>/dev/null || true
        wait_for_game "$scratch"
        fail "the driver failed (status $driver_status)"
    fi
    wait_for_game "$scratch"
}

# expect_folder NAME...: the game's folder holds exactly these names, beside
# the answer journal.
expect_folder() {
    local actual expected
    actual=$(find "$scratch/play" -mindepth 1 ! -name 'tirasol-journal.sqlite*' -printf '%P\n' | sort | tr '\n' ' ')
    expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    [[ $actual == "$expected" ]] || fail "the folder holds '$actual' instead of '$expected'"
}

rm -rf "$scratch"
mkdir -p "$scratch/play"
write_stats "$scratch/play/hirastats.txt" 109 small
write_stats "$scratch/play/katastats.txt" 124 small
cp "$scratch/play/hirastats.txt" "$scratch/hira.start"
cp "$scratch/play/katastats.txt" "$scratch/kata.start"
kata=$scratch/play/katastats.txt

start_x_server "$xvfb" "$scratch"
export PULSE_SERVER="unix:$scratch/no-sound-server"
if [[ $case_name == repeat || $case_name == notice ]]; then
    [[ -n $openbox && -x $openbox ]] || {
        echo "SKIP: openbox is not installed; $case_name needs a window manager here"
        exit 77
    }
    "$openbox" --sm-disable >"$scratch/openbox.log" 2>&1 &
    openbox_pid=$!
    xset_ok=true
    command -v xset >/dev/null && { xset r on || xset_ok=false; }
    $xset_ok || true
fi

answer=(window idle key:ctrl+k idle key:tab key:return idle key:1)
case $case_name in
queued)
    play window idle key:ctrl+k keys:space:40 term
    expect_clean_exit
    cmp "$scratch/kata.start" "$kata" || fail "nothing was answered, yet katastats.txt changed"
    ;;
repeat)
    play window idle key:ctrl+k idle hold:space:2000 term
    expect_clean_exit
    ;;
shake)
    # Late enough that the game has read the answer's keys, which a quit
    # request drops when they are still queued, and early enough to fall in
    # a wrong answer's 400 ms shake.
    play "${answer[@]}" sleep:250 term
    expect_clean_exit
    (($(answers_in "$kata") == $(answers_in "$scratch/kata.start") + 1)) ||
        fail "the answer given before SIGTERM is not on disk"
    ;;
typed_*)
    IFS=_ read -r _ state delay <<<"$case_name"
    # The last answer's keys, typed while the board is idle, while a wrong
    # answer's tile shakes, or while the space bar's tile drops.
    case $state in
    idle) steps=(answer:right) given=1 ;;
    shake) steps=(answer:wrong key:return key:1) given=2 ;;
    space) steps=(answer:right key:space key:tab key:return key:1) given=2 ;;
    *) fail "unknown state '$state'" ;;
    esac
    ((delay > 0)) && steps+=("sleep:$delay")
    play window idle key:ctrl+k idle "${steps[@]}" term
    expect_clean_exit
    saved=$(($(answers_in "$kata") - $(answers_in "$scratch/kata.start")))
    ((saved == given)) || fail "$saved of the $given answers typed before SIGTERM ($state, $delay ms) are on disk"
    ;;
notice)
    # A line with a leading blank is read otherwise, and told of.
    { printf ' 3 4\r\n'; tail -n +2 "$scratch/kata.start"; } >"$kata"
    play notice idle focused snap key:ctrl+h redrawn notice-shows focused \
        snap key:space redrawn notice-shows focused term
    expect_clean_exit
    exit_checked=true
    ;;
wrong_killed)
    wrong_seen=false
    for ((round = 1; round <= 6; ++round)); do
        before=$(answers_in "$kata") wrongs=$(wrongs_in "$kata")
        play "${answer[@]}" sleep:"$kill_after_ms" kill
        ((game_status == 128 + 9)) || fail "the game ended with status $game_status, not by SIGKILL"
        (($(answers_in "$kata") == before + 1)) || fail "round $round: the answer killed $kill_after_ms ms later is lost"
        if (($(wrongs_in "$kata") == wrongs + 1)); then
            echo "round $round: a wrong answer was on disk $kill_after_ms ms after its key, in its shake"
            wrong_seen=true
            break
        fi
        echo "round $round: the answer was right; again"
    done
    $wrong_seen || fail "no answer in six games was wrong"
    # Whatever the kills left, the next game's save clears away.
    play "${answer[@]}" changed:"$kata":"$limit_ms" term
    expect_clean_exit
    ;;
save_fails_term | save_fails_close)
    rm "$kata"
    mkfifo "$kata"
    if [[ $case_name == save_fails_term ]]; then
        play "${answer[@]}" sleep:100 term
        ((game_status == 1)) || fail "a failed save on SIGTERM ended with status $game_status, not 1"
        grep -q 'katastats.txt was not saved' "$scratch/game.log" || fail "the failed save was not told on stderr"
    else
        play "${answer[@]}" close await:ATTENTION term
        expect_clean_exit
    fi
    [[ -p $kata ]] || fail "the FIFO was replaced"
    cmp "$scratch/hira.start" "$scratch/play/hirastats.txt" || fail "hirastats.txt changed"
    expect_folder hirastats.txt katastats.txt
    exit_checked=true
    ;;
leftovers)
    for name in katastats.txt.tirasol-saving-FYaBCYa1b2c3Q2xk katastats.txt.unread.tirasol-saving-Q2xkWmAb12Cd0000 \
        katastats.txt.lock.rmlock katastats.txt.lock.rmlock.rmlock; do
        printf '1 2\r\n3' >"$scratch/play/$name"
    done
    printf '4242\ntirasol\nfaraway-host\n' >"$scratch/play/katastats.txt.lock"
    # Learner's own files, some of the shapes earlier versions' temporaries had.
    for name in katastats.txt.backup katastats.txt.FYaBCY katastats.txt.saving-Ab12Cd; do
        printf 'mine\n' >"$scratch/play/$name"
    done
    play "${answer[@]}" changed:"$kata":"$limit_ms" term
    expect_clean_exit
    (($(answers_in "$kata") == $(answers_in "$scratch/kata.start") + 1)) || fail "the answer is not on disk"
    ;;
*) fail "unknown case '$case_name'" ;;
esac
if [[ -z ${exit_checked:-} ]]; then
    [[ $case_name == leftovers ]] &&
        expect_folder hirastats.txt katastats.txt katastats.txt.FYaBCY katastats.txt.backup katastats.txt.saving-Ab12Cd
    [[ $case_name != leftovers ]] && expect_folder hirastats.txt katastats.txt
fi
echo "PASS: $case_name"
