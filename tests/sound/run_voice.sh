#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_voice.sh PULSEAUDIO PACTL PACAT LISTENER DRIVER SCRATCH CASE
#
# Plays the spoken readings through ReadingVoice (in voice_driver) to a
# PulseAudio server of the test's own, records what its sink plays and checks
# what was heard and when.
#   heard:     a reading is heard soon after speak(), whole: as long as the
#              sound in its clip; the same tile again and another tile too.
#   cut_off:   a new reading stops the one still playing.
#   disabled:  a disabled voice stays silent and stops what it was playing.
#   prepared:  a prepared voice is silent until it speaks, then heard whole.
#   no_server: with no sound server at all, prepare() and speak() return at
#              once, nothing breaks and at most one line goes to stderr.
set -euo pipefail

if (($# != 7)); then
    echo "usage: $0 PULSEAUDIO PACTL PACAT LISTENER DRIVER SCRATCH CASE" >&2
    exit 2
fi
pulseaudio=$1 pactl=$2 pacat=$3 listener=$4 driver=$5 scratch=$6 case_name=$7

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
driver_pid=
cleanup() {
    [[ -n $driver_pid ]] && kill -KILL "$driver_pid" 2>/dev/null
    return 0
}
# shellcheck source=tests/sound/sound_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/sound_server.sh"

rm -rf "$scratch"
mkdir -p "$scratch"

# The driver reads its commands from a FIFO held open here, so it runs until
# finish_driver closes it.
start_driver() {
    mkfifo "$scratch/commands"
    "$driver" <"$scratch/commands" >"$scratch/driver.out" 2>"$scratch/driver.err" &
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
    ((onset > before)) || fail "a sound began $(ms "before - onset") ms before speak() was called"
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
*)
    fail "unknown case '$case_name'"
    ;;
esac
