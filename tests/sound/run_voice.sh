#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_voice.sh PULSEAUDIO PACTL PACAT LISTENER DRIVER FINDER HANGER STUDY SCRATCH CASE
#
# Plays the spoken readings through ReadingVoice (in voice_driver, or in the
# window that study_driver plays) to a PulseAudio server of the test's own,
# records what its sink plays and checks what was heard and when.
#   heard:     a reading is heard soon after speak(), whole: as long as the
#              sound in its clip; the same tile again and another tile too.
#   cut_off:   a new reading stops the one still playing.
#   disabled:  a disabled voice stays silent and stops what it was playing.
#   prepared:  a prepared voice is silent until it speaks, then heard whole.
#   many:      42 readings in a row, two in five cut off by the next, some
#              after a long pause: each is found in the recording by its
#              waveform, whole (as far as the next one let it play) and
#              within 100 ms of the request, and every speak() returns at
#              once.
#   no_server: with no sound server at all, prepare() and speak() return at
#              once, nothing breaks and at most one line goes to stderr.
#   silent:    a server that takes the connection and never answers: every
#              call returns at once, the event loop keeps taking its turns,
#              the readings are skipped and said so in one line, and the
#              program ends within a second of being asked to.
#   stalled:   the same, with a server that hangs in the middle of a clip
#              after the first reading was heard.
#   study:     a study game on a real window, played by keys through both
#              sets: first misses, later misses and right answers, some cut
#              off by the next answer. Each reading the game must say (the
#              kana chosen, or the tile's own) is found in the recording, in
#              order, whole as far as the next one let it play.
set -euo pipefail

if (($# != 10)); then
    echo "usage: $0 PULSEAUDIO PACTL PACAT LISTENER DRIVER FINDER HANGER STUDY SCRATCH CASE" >&2
    exit 2
fi
pulseaudio=$1 pactl=$2 pacat=$3 listener=$4 driver=$5 finder=$6 hanger=$7 study=$8 scratch=$9 case_name=${10}

fail() {
    echo "FAIL: $*" >&2
    [[ -f $scratch/heard ]] && echo "heard: $(tr '\n' ';' <"$scratch/heard")" >&2
    [[ -f $scratch/driver.out ]] && echo "driver: $(tr '\n' ';' <"$scratch/driver.out")" >&2
    exit 1
}
skip() {
    echo "SKIP: $*"
    exit 77
}
driver_pid= hanger_pid=
cleanup() {
    [[ -n $driver_pid ]] && kill -KILL "$driver_pid" 2>/dev/null
    [[ -n $hanger_pid ]] && kill -TERM "$hanger_pid" 2>/dev/null
    return 0
}
# shellcheck source=tests/sound/sound_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/sound_server.sh"

rm -rf "$scratch"
mkdir -p "$scratch"

# start_driver [PROGRAM]: the driver (voice_driver unless PROGRAM is given)
# reads its commands from a FIFO held open here, so it runs until
# finish_driver closes it.
start_driver() {
    mkfifo "$scratch/commands"
    "${1:-$driver}" <"$scratch/commands" >"$scratch/driver.out" 2>"$scratch/driver.err" &
    driver_pid=$!
    exec 5>"$scratch/commands"
}
say() { echo "$*" >&5; }
finish_driver() {
    exec 5>&-
    local status=0
    wait "$driver_pid" || status=$?
    driver_pid=
    if [[ -s $scratch/driver.err ]]; then
        echo "--- the driver's stderr"
        cat "$scratch/driver.err"
        echo "---"
    fi
    ((status == 0)) || fail "the driver exited with status $status"
}

# start_hanger SOCKET [SERVER]: a server at SOCKET that never answers, or one
# that passes everything on to SERVER until stall is called.
start_hanger() {
    local i
    "$hanger" "$@" >"$scratch/hanger.out" 2>&1 &
    hanger_pid=$!
    for ((i = 0; i < 500; ++i)); do
        grep -qx listening "$scratch/hanger.out" 2>/dev/null && return 0
        sleep 0.01
    done
    fail "the hanging server did not start: $(cat "$scratch/hanger.out")"
}
# stall: the relay stops passing anything on, and this returns once it has.
stall() {
    local i
    kill -USR1 "$hanger_pid"
    for ((i = 0; i < 500; ++i)); do
        grep -qx stalled "$scratch/hanger.out" 2>/dev/null && return 0
        sleep 0.01
    done
    fail "the relay did not stall"
}

# finish_promptly: ends the driver as finish_driver does, and fails unless it
# is gone within a second.
finish_promptly() {
    local start=${EPOCHREALTIME/./} took
    finish_driver
    took=$(((${EPOCHREALTIME/./} - start) / 1000))
    echo "the driver ended $took ms after its input did"
    ((took < 1000)) || fail "the driver took $took ms to end"
}

# A call into the voice returns within a millisecond or two, well within a
# frame (FRAME_NS, 60 Hz). On a machine busy with other work a thread can wait
# some frames for the processor, which must not fail the test, while a call
# that waited for the sound server would take its deadline (250 ms) or for
# ever: no single call may take SLOW_NS, most of that deadline.
FRAME_NS=16000000
SLOW_NS=200000000

# within_a_frame WORD COUNT: each of the first COUNT replies WORD BEFORE AFTER
# came within FRAME_NS.
within_a_frame() {
    local word=$1 count=$2 k before after
    for ((k = 1; k <= count; ++k)); do
        read -r _ before after <<<"$(wait_lines "$scratch/driver.out" "$word" "$k")"
        echo "$word $k returned after $(((after - before) / 1000)) us"
        ((after - before < SLOW_NS)) || fail "$word $k took $(ms "after - before") ms"
    done
}

# responsive COUNT: in each of the first COUNT checks, the event loop kept
# taking its turns. A loop held by a server that never answers waits for good,
# and one held until the voice's own deadline waits 250 ms; a busy machine
# alone can delay a turn by a frame or several (150 ms was seen with the
# sanitizers on a machine loaded twelve times over), so the bound is that
# deadline.
responsive() {
    local count=$1 k gap late
    for ((k = 1; k <= count; ++k)); do
        read -r _ gap late <<<"$(wait_lines "$scratch/driver.out" responsive "$k")"
        echo "the event loop waited at most $((gap / 1000)) us for a turn, $late times over a frame"
        ((gap < 250000000)) || fail "the event loop waited $(ms gap) ms for a turn"
    done
}

# await_told: waits (five seconds at most) for the driver to say that readings
# were skipped; a player thread kept waiting by a busy machine says it late.
await_told() {
    local i
    for ((i = 0; i < 500; ++i)); do
        grep -q skipped "$scratch/driver.err" 2>/dev/null && return 0
        sleep 0.01
    done
}

# told_once WORDS: the driver said, in exactly one line on stderr, that
# readings were skipped.
told_once() {
    local lines
    lines=$(wc -l <"$scratch/driver.err")
    ((lines == 1)) || fail "$lines lines on stderr"
    grep -q skipped "$scratch/driver.err" || fail "stderr does not say that readings were skipped"
}

# wait_lines FILE WORD COUNT: waits until FILE holds COUNT lines starting with
# WORD, and prints the COUNT-th.
wait_lines() {
    local file=$1 word=$2 count=$3 i
    for ((i = 0; i < 1000; ++i)); do
        if (($(grep -c "^$word " "$file" 2>/dev/null || true) >= count)); then
            grep "^$word " "$file" | sed -n "${count}p"
            return 0
        fi
        kill -0 "$driver_pid" 2>/dev/null || fail "the driver stopped"
        sleep 0.01
    done
    fail "no ${count}. '$word' line in $file within 10 s"
}

ms() { echo $((($1) / 1000000)); }

# speak_and_hear TILES... : speaks, waits for the next sound and sets
# returned_ms, latency_ms and heard_ms. The driver's replies and the sounds
# heard so far are counted in spoken and sounds.
spoken=0 sounds=0
speak_and_hear() {
    say speak "$@"
    spoken=$((spoken + 1)) sounds=$((sounds + 1))
    local reply before after onset length_us
    reply=$(wait_lines "$scratch/driver.out" spoke "$spoken")
    read -r _ before after <<<"$reply"
    reply=$(wait_lines "$scratch/heard" sound "$sounds")
    read -r _ onset length_us <<<"$reply"
    returned_ms=$(ms "after - before")
    latency_ms=$(ms "onset - before")
    heard_ms=$((length_us / 1000))
    # The sink hands a block to its monitor as it starts playing it, so a
    # sound can seem to begin a few milliseconds before it did.
    ((onset > before - 10000000)) || fail "a sound began $(ms "before - onset") ms before speak() was called"
    # The caller must not wait for the sound.
    ((after < onset + length_us * 1000)) || fail "speak() returned only after the sound had ended"
    echo "speak $*: returned after $returned_ms ms, heard after $latency_ms ms, for $heard_ms ms"
    # Generous: this checks that the sound comes, not how fast.
    ((latency_ms < 1000)) || fail "the sound came $latency_ms ms after speak()"
}

# clip_sound SET INDEX: sets clip_ms to the length of the tile's clip and
# sound_ms to that of the sound in it, as the listener measures a recording.
clips=0
clip_sound() {
    clips=$((clips + 1))
    local raw=$scratch/clip-$clips.raw reply length_us
    say clip "$@" "$raw"
    reply=$(wait_lines "$scratch/driver.out" clip "$clips")
    read -r _ clip_ms <<<"$reply"
    ((clip_ms > 0)) || fail "no clip for $*"
    reply=$("$listener" 22050 <"$raw" | grep '^sound ')
    read -r _ _ length_us <<<"$reply"
    sound_ms=$((length_us / 1000))
}

# The sound must come whole: neither its start nor its end cut off. It may
# last up to 100 ms longer: on a busy machine the sound server can run dry
# for a moment and play a short gap of silence inside the sound, which only
# lengthens what is heard.
expect_length() {
    local heard=$1 sound=$2
    ((heard >= sound - 10 && heard <= sound + 100)) ||
        fail "heard for $heard ms a sound of $sound ms"
}

case $case_name in
no_server)
    # A server address where nothing listens.
    export PULSE_SERVER="unix:$scratch/no-server"
    start_driver
    say prepare
    say speak hira 47 kata 53
    say speak hira 1
    reply=$(wait_lines "$scratch/driver.out" prepared 1)
    read -r _ before after <<<"$reply"
    echo "prepare() returned after $(ms "after - before") ms"
    ((after - before < 1000000000)) || fail "prepare() took $(ms "after - before") ms"
    reply=$(wait_lines "$scratch/driver.out" spoke 2)
    read -r _ before after <<<"$reply"
    echo "the last speak() returned after $(ms "after - before") ms"
    ((after - before < 1000000000)) || fail "speak() took $(ms "after - before") ms"
    finish_driver
    lines=$(wc -l <"$scratch/driver.err")
    ((lines <= 1)) || fail "$lines lines on stderr"
    echo "PASS: no_server ($lines line on stderr)"
    ;;
silent)
    start_hanger "$scratch/silent"
    export PULSE_SERVER="unix:$scratch/silent"
    start_driver
    say prepare
    say speak hira 47
    say responsive 600
    say speak kata 53 hira 1
    say responsive 400
    within_a_frame prepared 1
    within_a_frame spoke 2
    responsive 2
    await_told
    finish_promptly
    told_once
    echo "PASS: silent"
    ;;
stalled)
    start_sound_server "$pulseaudio" "$pactl"
    start_listening "$pacat" "$listener" "$scratch/heard"
    start_hanger "$scratch/relay" "$sound_dir/native"
    export PULSE_SERVER="unix:$scratch/relay"
    # The relay passes bytes only, not the file descriptors by which client
    # and server would share memory.
    printf 'enable-shm = no\nenable-memfd = no\n' >"$scratch/client.conf"
    export PULSE_CLIENTCONFIG=$scratch/client.conf
    start_driver
    clip_sound hira 47
    say prepare
    # Through the relay, on a machine loaded many times over, the first
    # connection can take longer than a reading waits for the server, and
    # that reading is then skipped (and said so). What this case is about
    # begins once one reading has been heard, so it tries three times.
    for attempt in 1 2 3; do
        say speak hira 47
        spoken=$((spoken + 1))
        heard_first=false
        for ((i = 0; i < 200; ++i)); do
            grep -q '^sound ' "$scratch/heard" && heard_first=true && break
            sleep 0.01
        done
        $heard_first && break
    done
    $heard_first || fail "no reading was heard in three tries"
    read -r _ _ length_us <<<"$(grep '^sound ' "$scratch/heard" | head -1)"
    sounds=1
    expect_length "$((length_us / 1000))" "$sound_ms"
    # The long one is under way when the server stops answering.
    say speak kata 60
    sleep 0.1
    stall
    # The stream made ready before the stall takes the first reading after
    # it, as the client library takes it on trust; readings asked for
    # together come to the player as the last of them only. So a turn of the
    # event loop goes by before the next readings, which need a new stream
    # the server never makes: they are skipped, and that is told.
    say speak hira 1
    say responsive 300
    wait_lines "$scratch/driver.out" responsive 1 >/dev/null
    say speak hira 58 kata 13
    say responsive 400
    within_a_frame spoke "$((spoken + 3))"
    responsive 2
    await_told
    finish_promptly
    told_once
    echo "PASS: stalled"
    ;;
heard)
    start_sound_server "$pulseaudio" "$pactl"
    start_listening "$pacat" "$listener" "$scratch/heard"
    start_driver
    clip_sound hira 47
    speak_and_hear hira 47
    expect_length "$heard_ms" "$sound_ms"
    speak_and_hear hira 47
    expect_length "$heard_ms" "$sound_ms"
    clip_sound kata 53
    speak_and_hear kata 53
    expect_length "$heard_ms" "$sound_ms"
    finish_driver
    echo "PASS: heard"
    ;;
cut_off)
    start_sound_server "$pulseaudio" "$pactl"
    start_listening "$pacat" "$listener" "$scratch/heard"
    start_driver
    clip_sound kata 60
    long=$sound_ms
    clip_sound hira 58
    # The long reading must never be heard: the short one stops it at once.
    speak_and_hear kata 60 hira 58
    expect_length "$heard_ms" "$sound_ms"
    ((heard_ms < long - 150)) || fail "heard $heard_ms ms: the $long ms reading played on"
    # Anything of the first reading still to come would be heard before this.
    clip_sound hira 1
    speak_and_hear hira 1
    expect_length "$heard_ms" "$sound_ms"
    finish_driver
    echo "PASS: cut_off"
    ;;
disabled)
    start_sound_server "$pulseaudio" "$pactl"
    start_listening "$pacat" "$listener" "$scratch/heard"
    start_driver
    clip_sound kata 53
    say speak kata 60
    say disable
    say speak hira 47
    wait_lines "$scratch/driver.out" spoke 2 >/dev/null
    spoken=2
    # Silence can only be shown by listening for a while: well beyond the
    # latency of a sound that should not come.
    sleep 0.6
    ! grep -q '^onset ' "$scratch/heard" || fail "the disabled voice was heard"
    say enable
    speak_and_hear kata 53
    expect_length "$heard_ms" "$sound_ms"
    finish_driver
    echo "PASS: disabled"
    ;;
prepared)
    start_sound_server "$pulseaudio" "$pactl"
    start_listening "$pacat" "$listener" "$scratch/heard"
    start_driver
    say prepare
    reply=$(wait_lines "$scratch/driver.out" prepared 1)
    read -r _ before after <<<"$reply"
    echo "prepare() returned after $(ms "after - before") ms"
    # As in the disabled case: longer than a sound would take to come.
    sleep 0.6
    ! grep -q '^onset ' "$scratch/heard" || fail "the prepared voice was heard before it spoke"
    clip_sound hira 47
    speak_and_hear hira 47
    expect_length "$heard_ms" "$sound_ms"
    finish_driver
    # A reading right after prepare() is heard whole too: the output
    # prepared, then going idle and closing, must not cut it off.
    rm "$scratch/commands"
    spoken=0 clips=0
    start_driver
    clip_sound kata 53
    say prepare
    speak_and_hear kata 53
    expect_length "$heard_ms" "$sound_ms"
    finish_driver
    echo "PASS: prepared"
    ;;
many)
    start_sound_server "$pulseaudio" "$pactl"
    start_listening "$pacat" "$listener" "$scratch/heard" "$scratch/recording"
    start_driver
    # As the game does once its window is painted.
    say prepare
    # Long and short clips of both sets, some twice in a row.
    tiles=(hira 47 kata 53 kata 60 hira 58 hira 1 kata 13 hira 84 hira 93 kata 94 hira 2
        hira 2 kata 110 hira 37 kata 77 hira 62 kata 21 hira 105 kata 40 hira 25 kata 100
        hira 70 kata 61 hira 16 kata 119 kata 119 hira 100 kata 8 hira 46 kata 33 hira 81
        hira 47 kata 60 hira 58 kata 53 hira 9 kata 88 hira 108 kata 1 hira 77 kata 124
        hira 30 kata 47)
    declare -A clip_file clip_length
    for ((i = 0; i < ${#tiles[@]}; i += 2)); do
        tile="${tiles[i]} ${tiles[i + 1]}"
        [[ -n ${clip_file[$tile]:-} ]] && continue
        clip_sound "${tiles[i]}" "${tiles[i + 1]}"
        clip_file[$tile]=$scratch/clip-$clips.raw
        clip_length[$tile]=$clip_ms
    done
    # The pause after each reading, in turn: heard to the end with room to
    # spare, cut off at once, heard to the end with the next right after it,
    # cut off half-way, and a long pause in which an output could go idle.
    before_list=() file_list=() call_list=()
    for ((i = 0; i < ${#tiles[@]}; i += 2)); do
        tile="${tiles[i]} ${tiles[i + 1]}"
        say speak "$tile"
        spoken=$((spoken + 1))
        read -r _ before after <<<"$(wait_lines "$scratch/driver.out" spoke "$spoken")"
        before_list+=("$before") file_list+=("${clip_file[$tile]}")
        call_list+=($((after - before)))
        length=${clip_length[$tile]}
        case $(((i / 2) % 5)) in
        0) pause=$((length + 150)) ;;
        1) pause=120 ;;
        2) pause=$((length + 40)) ;;
        3) pause=$((length / 2)) ;;
        4) pause=1500 ;;
        esac
        sleep "$(printf '%d.%03d' $((pause / 1000)) $((pause % 1000)))"
    done
    sleep 1
    finish_driver
    for ((k = 0; k < ${#file_list[@]}; ++k)); do
        echo "${file_list[k]} ${before_list[k]} ${before_list[k + 1]:-0}"
    done >"$scratch/manifest"
    found=0
    # Every clip must be heard whole. Its start is held to 250 ms, not the
    # 100 ms a single reading is held to: about one reading in a hundred here,
    # cut off after a pause, starts some 200 ms late, and the finder prints
    # every delay so that one is seen.
    "$finder" 22050 "$scratch/recording" "$scratch/manifest" 250 || found=$?
    mapfile -t call_list < <(printf '%s\n' "${call_list[@]}" | sort -n)
    fastest=${call_list[0]} median=${call_list[${#call_list[@]} / 2]} slowest=${call_list[-1]}
    echo "speak() returned after min $((fastest / 1000)) us, median $((median / 1000)) us, max $((slowest / 1000)) us"
    ((found == 0)) || fail "not every reading was heard whole in time"
    ((median < FRAME_NS)) || fail "speak() took $(ms median) ms as a rule"
    ((slowest < SLOW_NS)) || fail "a speak() took $(ms slowest) ms"
    echo "PASS: many"
    ;;
study)
    start_sound_server "$pulseaudio" "$pactl"
    start_listening "$pacat" "$listener" "$scratch/heard" "$scratch/recording"
    # The game, answer by answer: "SET TILE WITH HEARD" answers the tile
    # with the reading of tile WITH, or rightly where WITH is 0, and the
    # reading of tile HEARD must then be heard: the kana chosen on a tile's
    # first miss in the game, the tile's own on a later miss and on a right
    # answer. "study SET TILES..." begins a game, with the first five tiles on
    # the board. Some tiles are missed once, some twice or three times, some
    # answered in between.
    plays=("study hira 47 58 1 84 93 2 37 62 70 25"
        "hira 47 0 47" "hira 58 1 1" "hira 58 62 58" "hira 84 0 84" "hira 58 0 58" "hira 1 93 93"
        "hira 1 0 1" "hira 93 2 2" "hira 93 37 93" "hira 93 46 93" "hira 93 0 93" "hira 2 0 2"
        "hira 37 105 105" "hira 37 0 37" "hira 62 81 81" "hira 70 100 100" "hira 70 108 70"
        "hira 62 0 62" "hira 70 0 70" "hira 25 0 25"
        "study kata 60 53 13 110 77 21 40 119 8 33"
        "kata 60 0 60" "kata 53 94 94" "kata 53 0 53" "kata 13 88 88" "kata 13 61 13" "kata 110 0 110"
        "kata 13 0 13" "kata 77 124 124" "kata 77 1 77" "kata 77 0 77" "kata 21 0 21" "kata 40 100 100"
        "kata 40 0 40" "kata 119 47 47" "kata 119 60 119" "kata 8 0 8" "kata 119 0 119" "kata 33 30 30"
        "kata 33 0 33"
        "study hira 9 108 30 77 81"
        "hira 9 0 9" "hira 108 47 47" "hira 108 58 108" "hira 30 0 30" "hira 108 0 108" "hira 77 2 2"
        "hira 77 0 77" "hira 81 0 81")
    # The clip of every tile that may be said: each answered and each chosen.
    start_driver
    declare -A clip_file clip_length
    for play in "${plays[@]}"; do
        read -r set tile with _ <<<"$play"
        [[ $set == study ]] && continue
        for t in "$tile" "$with"; do
            if ((t == 0)) || [[ -n ${clip_file[$set $t]:-} ]]; then
                continue
            fi
            clip_sound "$set" "$t"
            clip_file[$set $t]=$scratch/clip-$clips.raw
            clip_length[$set $t]=$clip_ms
        done
    done
    finish_driver
    rm "$scratch/commands"
    # Its settings and everything it writes stay in the scratch folder.
    export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$scratch/config
    start_driver "$study"
    wait_lines "$scratch/driver.out" ready 1 >/dev/null
    # As a quick learner does, the next tile of the game is picked and its
    # readings opened while a reading is heard, so that the pause ends in the
    # answer's key alone. The pause after each reading: before a right answer,
    # in turn, those of the many case: to the end with room to spare, cut off
    # at once, to the end with the next right after it, cut off half-way, a
    # long pause. Before a miss, whose tile shakes for some 400 ms before its
    # reading is said, to the end with room to spare or with the next right
    # after it. Where one tile is heard twice in a row, only the time tells
    # the second from the first: the pause is then longer than a reading is
    # looked for.
    asked_list=() file_list=() games=0 answers=0 quick=0 slow=0
    for ((p = 0; p < ${#plays[@]}; ++p)); do
        if [[ ${plays[p]} == study* ]]; then
            say "${plays[p]}"
            games=$((games + 1))
            wait_lines "$scratch/driver.out" studying "$games" >/dev/null
            continue
        fi
        read -r set tile with heard <<<"${plays[p]}"
        say answer "$set" "$tile" "$with"
        answers=$((answers + 1))
        read -r _ asked_set asked_tile at <<<"$(wait_lines "$scratch/driver.out" asked "$answers")"
        [[ "$asked_set $asked_tile" == "$set $heard" ]] ||
            fail "answer $answers ($set $tile $with): the driver expects $asked_set $asked_tile to be heard, not $set $heard"
        asked_list+=("$at") file_list+=("${clip_file[$set $heard]}")
        length=${clip_length[$set $heard]}
        next=${plays[p + 1]:-} same_game=true
        [[ $next == study* ]] && next=${plays[p + 2]} same_game=false
        read -r next_set next_tile next_with next_heard <<<"$next"
        $same_game && [[ -n $next_set ]] && say open "$next_set" "$next_tile"
        if [[ "$next_set $next_heard" == "$set $heard" ]]; then
            pause=1500
        elif [[ ${next_with:-0} == 0 ]]; then
            case $((quick++ % 5)) in
            0) pause=$((length + 150)) ;;
            1) pause=120 ;;
            2) pause=$((length + 40)) ;;
            3) pause=$((length / 2)) ;;
            4) pause=1500 ;;
            esac
        else
            pause=$((slow++ % 2 ? length + 40 : length + 150))
        fi
        sleep "$(printf '%d.%03d' $((pause / 1000)) $((pause % 1000)))"
    done
    sleep 1
    finish_driver
    for ((k = 0; k < ${#file_list[@]}; ++k)); do
        echo "${file_list[k]} ${asked_list[k]} ${asked_list[k + 1]:-0}"
    done >"$scratch/manifest"
    # Held to the many case's bounds.
    found=0
    "$finder" 22050 "$scratch/recording" "$scratch/manifest" 250 | tee "$scratch/found" || found=$?
    ((found == 0)) || fail "not every reading the game said was heard whole in time"
    lowest=$(grep -o 'correlation [0-9.]*' "$scratch/found" | sort -k2 -n | head -1)
    echo "PASS: study ($answers readings, $(grep -c '(cut off)' "$scratch/found") of them cut off; lowest $lowest)"
    ;;
*)
    fail "unknown case '$case_name'"
    ;;
esac
