#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_game.sh CASE XVFB PROGRAM PLAYER PICTURES SCRATCH [PULSEAUDIO PACTL PACAT LISTENER SOUNDS]
#
# Plays a katakana game on an X server of its own: the real executable runs in
# SCRATCH/play, the player drives it with mouse and keyboard events, answers
# tiles by mouse and by keys and, after each answer, waits until the katakana
# statistics file holds it (five seconds at most). In the end the statistics
# files must hold the counts they started with plus exactly the answers the
# player saw on the screen.
#   closed: at least two right and two wrong answers, one tile fed with the
#           space bar, then the window is closed; the game must end by itself,
#           cleanly.
#   keys:   a whole game by keys alone, from Ctrl+K to the last tile, with no
#           mouse event at all: tiles fed by the space bar, picked by Tab and
#           Shift+Tab, answered by digits and by Down and Enter, mostly right,
#           until each of the 124 katakana is answered right exactly once and
#           the board is bare; then the window is closed as in closed.
#   killed: at least two right answers and one wrong, then the game is killed
#           with SIGKILL: nothing may wait for the end to be saved.
#   heard:  with a PulseAudio server of the test's own (PULSEAUDIO, PACTL,
#           PACAT) and its sink recorded (LISTENER): a right answer is heard
#           within 100 ms of the answering click or key, for as long as the
#           sound in the tile's clip in SOUNDS lasts.
#   silent: the same, with the spoken readings turned off in the settings of
#           the test's home: the right answer is not heard.
# The sound cases skip (77) only when the sound server cannot start.
#
# Pictures of the game go to SCRATCH/shots. With TIRASOL_E2E_SCREENSHOT set to
# a path, a passing run copies its picture of the game in progress there (a
# list of readings open over a well-filled board), e.g. docs/screenshot.png.
set -euo pipefail

usage="usage: $0 closed|keys|killed XVFB PROGRAM PLAYER PICTURES SCRATCH
       $0 heard|silent XVFB PROGRAM PLAYER PICTURES SCRATCH PULSEAUDIO PACTL PACAT LISTENER SOUNDS"
case ${1:-}:$# in
closed:6 | keys:6 | killed:6) sound=false ;;
heard:11 | silent:11) sound=true ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
case_name=$1 xvfb=$2 program=$3 player=$4 pictures=$5 scratch=$6

support="$(dirname "${BASH_SOURCE[0]}")/../support"
# shellcheck source=tests/support/x_server.sh
source "$support/x_server.sh"
# shellcheck source=tests/support/stats_files.sh
source "$support/stats_files.sh"
if $sound; then
    pulseaudio=$7 pactl=$8 pacat=$9 listener=${10} sounds=${11}
    skip() {
        echo "SKIP: $*"
        exit 77
    }
    # After x_server.sh: its clean-up runs from this file's trap.
    # shellcheck source=tests/sound/sound_server.sh
    source "$support/../sound/sound_server.sh"
fi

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

# count_answers FIELD VALUE: how many answers have VALUE in FIELD.
count_answers() {
    awk -v field="$1" -v value="$2" '$field == value { ++n } END { print n + 0 }' "$scratch/answers.txt"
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
if $sound; then
    if [[ $case_name == silent ]]; then
        mkdir -p "$XDG_CONFIG_HOME/tirasol"
        printf '[learn]\nspeakReadings=false\n' >"$XDG_CONFIG_HOME/tirasol/tirasol.conf"
    fi
    start_sound_server "$pulseaudio" "$pactl"
    start_listening "$pacat" "$listener" "$scratch/heard"
else
    # A right answer says its reading; here to a sound server that is not there.
    export PULSE_SERVER="unix:$scratch/no-sound-server"
fi

case $case_name in
closed) play=(--rights 2 --wrongs 2 --end close) ;;
keys) play=(--keys-only --end close) ;;
killed) play=(--rights 2 --wrongs 1 --end leave) ;;
*) play=(--rights 1 --wrongs 0 --end leave) ;;
esac
# A whole game takes longer than a few answers.
game_limit_s=210 player_limit_s=200
if [[ $case_name == keys ]]; then
    game_limit_s=600 player_limit_s=590
fi
start_game "$scratch" "$program" "$game_limit_s"
started=$SECONDS
player_status=0
timeout -k 5 "$player_limit_s" "$player" --pictures "$pictures" --answers "$scratch/answers.txt" \
    --shots "$scratch/shots" --saved "$scratch/play/katastats.txt" --timeout 60 "${play[@]}" ||
    player_status=$?
echo "--- the player took $((SECONDS - started)) s"
if ((player_status != 0)); then
    kill -TERM "$game_pid" 2>/dev/null || true
    wait_for_game "$scratch"
    fail "the player failed (status $player_status); pictures in $scratch/shots"
fi
echo "--- answers (katakana index, outcome, way, sent, characters)"
cat "$scratch/answers.txt"

# wait_for_sound: the first sound heard, as "ONSET LENGTH_US"; fails after 5 s.
wait_for_sound() {
    local i
    for ((i = 0; i < 500; ++i)); do
        if grep -q '^sound ' "$scratch/heard"; then
            grep -m1 '^sound ' "$scratch/heard" | cut -d' ' -f2-
            return 0
        fi
        sleep 0.01
    done
    fail "no sound was heard within 5 s; heard: $(tr '\n' ';' <"$scratch/heard")"
}

# clip_sound SHOWS: the samples of the clip that says the characters SHOWS,
# named by their code points, and the length in ms of the sound in them as the
# listener measures a recording.
clip_sound() {
    local LC_ALL=C.UTF-8 shows=$1 names=() i clip reply
    # Modern homophones share the clip of the kana written for the sound today.
    case $shows in
    ぢ) shows=じ ;; づ) shows=ず ;; を) shows=お ;; ゐ) shows=い ;;
    ヂ) shows=ジ ;; ヅ) shows=ズ ;; ヲ) shows=オ ;; ヰ) shows=イ ;; ヂュ) shows=ジュ ;;
    esac
    for ((i = 0; i < ${#shows}; ++i)); do
        names+=("$(printf '%x' "'${shows:i:1}")")
    done
    clip="$sounds/$(
        IFS=-
        echo "${names[*]}"
    ).wav"
    # Canonical RIFF headers: the samples start right after 44 bytes.
    [[ $(head -c 4 "$clip") == RIFF && $(head -c 40 "$clip" | tail -c 4) == data ]] ||
        fail "$clip is not a plain wave file"
    tail -c +45 "$clip" >"$scratch/clip.raw"
    reply=$("$listener" 22050 <"$scratch/clip.raw" | grep '^sound ')
    read -r _ _ length_us <<<"$reply"
    clip_ms=$((length_us / 1000))
    echo "the clip $(basename "$clip") of ${shows} holds $clip_ms ms of sound"
}

# expect_whole_clip MESSAGE: heard_ms must be clip_ms, neither start nor end
# cut off. It may be longer by up to 100 ms: on a busy machine the sound
# server can run dry for a moment and play a short gap of silence inside the
# sound, which only lengthens what is heard.
expect_whole_clip() {
    ((heard_ms >= clip_ms - 10 && heard_ms <= clip_ms + 100)) || fail "$1"
}

# The one right answer is the player's last.
read_right_answer() {
    read -r index outcome way sent shows < <(tail -n 1 "$scratch/answers.txt")
    [[ $outcome == right ]] || fail "the player's last answer was not right"
}

case $case_name in
closed | keys)
    wait_for_game "$scratch"
    expect_clean_exit
    ;;
killed)
    program_pid=$(pgrep -P "$game_pid") || fail "the game is not running"
    kill -KILL "$program_pid"
    wait_for_game "$scratch"
    ((game_status == 128 + 9)) || fail "the game ended with status $game_status, not by SIGKILL"
    ;;
heard)
    read_right_answer
    read -r onset heard_us < <(wait_for_sound)
    kill -TERM "$game_pid"
    wait_for_game "$scratch"
    expect_clean_exit
    clip_sound "$shows"
    # Both on the monotonic clock: the answer when its last event had been
    # written to the X server, the sound when its first loud sample came out
    # of the recorder, which may add up to the recorder's 50 ms of latency.
    latency_ms=$(((onset - sent) / 1000000))
    heard_ms=$((heard_us / 1000))
    echo "kata $index answered right by $way: heard $latency_ms ms after the answer was sent, for $heard_ms ms"
    ((onset > sent)) || fail "the sound began $(((sent - onset) / 1000000)) ms before the answer"
    ((latency_ms <= 100)) || fail "the sound came $latency_ms ms after the answer"
    expect_whole_clip "heard for $heard_ms ms a clip of $clip_ms ms"
    (($(grep -c '^onset ' "$scratch/heard") == 1)) || fail "more than one sound was heard"
    ;;
silent)
    read_right_answer
    # Silence can only be shown by listening for a while: at least a second
    # after the answer, ten times as long as a sound may take to come.
    sleep 1
    ! grep -q '^onset ' "$scratch/heard" || fail "the answer was heard with the readings turned off"
    kill -TERM "$game_pid"
    wait_for_game "$scratch"
    expect_clean_exit
    # The same clip played straight into the sink is heard: the silence was
    # not a deaf recorder's.
    clip_sound "$shows"
    "$pacat" --playback --raw --format=s16le --channels=1 --rate=22050 <"$scratch/clip.raw"
    read -r _ heard_us < <(wait_for_sound)
    heard_ms=$((heard_us / 1000))
    expect_whole_clip "the recorder heard $heard_ms ms of a clip of $clip_ms ms"
    echo "kata $index answered right by $way: nothing heard; the clip itself heard for $heard_ms ms"
    ;;
esac

rights=$(count_answers 2 right)
wrongs=$(count_answers 2 wrong)
by_keys=$(count_answers 3 keys)
if [[ $case_name == closed ]]; then
    ((rights >= 2 && wrongs >= 2)) || fail "only $rights right and $wrongs wrong answers were given"
    ((by_keys >= 2)) || fail "only $by_keys answers were given by keys"
fi
if [[ $case_name == keys ]]; then
    answered=$(awk '$2 == "right" { print $1 }' "$scratch/answers.txt" | sort -u | wc -l)
    ((rights == 124 && answered == 124)) ||
        fail "$rights right answers to $answered different tiles, not one to each of the 124"
    ((wrongs >= 2)) || fail "only $wrongs wrong answers were given"
    ((by_keys == rights + wrongs)) || fail "only $by_keys of $((rights + wrongs)) answers were given by keys"
fi

expect_answers "$scratch/katastats.start" "$scratch/answers.txt" >"$scratch/expected/katastats.txt"
expect_stats_files "$scratch"

if [[ -n ${TIRASOL_E2E_SCREENSHOT:-} ]]; then
    cp "$scratch/shots/screenshot.png" "$TIRASOL_E2E_SCREENSHOT"
    echo "screenshot copied to $TIRASOL_E2E_SCREENSHOT"
fi
echo "PASS: $case_name, $rights right and $wrongs wrong answers counted, $by_keys by keys"
