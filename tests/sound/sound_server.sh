# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the tests that listen to what a program plays.
#
# start_sound_server PULSEAUDIO PACTL: starts a PulseAudio server of its own
#   whose one output is the null sink "tirasol_test", and points the sound
#   clients this shell starts at it (PULSE_SERVER). Calls skip when the server
#   cannot start.
# start_listening PACAT LISTENER FILE [RECORDING]: records the sink's monitor
#   into sound_listener, whose report goes to FILE, and returns once it is
#   recording; with RECORDING, the listener keeps the samples there too.
#
# The caller defines fail() and skip(). Whatever was started here is stopped
# when the script exits, however it ends; source this file after
# tests/support/x_server.sh where both are needed, as its clean-up is called too.

sound_dir=
sound_server_pid=
recorder_pid=
listener_pid=
silence_pid=
stop_sound_server() {
    [[ -n $recorder_pid ]] && kill -TERM "$recorder_pid" 2>/dev/null
    [[ -n $listener_pid ]] && wait "$listener_pid" 2>/dev/null
    [[ -n $silence_pid ]] && kill -TERM "$silence_pid" 2>/dev/null
    [[ -n $sound_server_pid ]] && kill -TERM "$sound_server_pid" 2>/dev/null &&
        wait "$sound_server_pid" 2>/dev/null
    [[ -n $sound_dir ]] && rm -rf "$sound_dir"
    recorder_pid='' listener_pid='' silence_pid='' sound_server_pid='' sound_dir=''
    return 0
}
trap 'if declare -F cleanup >/dev/null; then cleanup; fi; stop_sound_server' EXIT

start_sound_server() {
    local pulseaudio=$1 pactl=$2 i
    # A short folder of its own: a socket's path may not exceed 107 bytes,
    # and the server keeps its state there rather than in the user's home.
    sound_dir=$(mktemp -d /tmp/tirasol-sound.XXXXXX)
    mkdir -m 700 "$sound_dir/runtime" "$sound_dir/home"
    # No session bus and no default configuration: the server loads exactly
    # the two modules named here. It warns when run as root and runs anyway.
    # Without rewinds the sink never mixes a new sound into what it has already
    # passed to its monitor, which would lose that sound's start there.
    HOME="$sound_dir/home" XDG_RUNTIME_DIR="$sound_dir/runtime" XDG_CONFIG_HOME="$sound_dir/home" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$sound_dir/no-bus" \
        "$pulseaudio" --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit -n \
        --load="module-null-sink sink_name=tirasol_test norewinds=1" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$sound_dir/native" \
        </dev/null >"$sound_dir/server.log" 2>&1 &
    sound_server_pid=$!

    export PULSE_SERVER="unix:$sound_dir/native"
    export PULSE_SINK=tirasol_test
    for ((i = 0; i < 300; ++i)); do
        "$pactl" info >/dev/null 2>&1 && return 0
        if ! kill -0 "$sound_server_pid" 2>/dev/null; then
            sound_server_pid=
            skip "PulseAudio did not start: $(cat "$sound_dir/server.log")"
        fi
        sleep 0.1
    done
    skip "PulseAudio took no client within 30 s: $(cat "$sound_dir/server.log")"
}

start_listening() {
    local pacat=$1 listener=$2 report=$3 recording=${4:-} i
    local format=(--raw --format=s16le --channels=1 --rate=22050)
    # A stream of digital silence keeps the sink running in short blocks: it
    # never idles, so its monitor delivers samples steadily, and a new sound
    # is mixed in at the next block.
    "$pacat" --playback "${format[@]}" --latency-msec=20 </dev/zero 2>"$sound_dir/silence.log" &
    silence_pid=$!
    # A FIFO rather than a pipeline, so that both ends have a pid to stop.
    mkfifo "$sound_dir/monitor"
    "$listener" 22050 ${recording:+"$recording"} <"$sound_dir/monitor" >"$report" &
    listener_pid=$!
    "$pacat" --record --device=tirasol_test.monitor "${format[@]}" --latency-msec=50 \
        >"$sound_dir/monitor" 2>"$sound_dir/recorder.log" &
    recorder_pid=$!
    for ((i = 0; i < 300; ++i)); do
        grep -qx recording "$report" 2>/dev/null && return 0
        kill -0 "$recorder_pid" 2>/dev/null || fail "the recorder stopped: $(cat "$sound_dir/recorder.log")"
        kill -0 "$silence_pid" 2>/dev/null || fail "the silence stopped: $(cat "$sound_dir/silence.log")"
        sleep 0.05
    done
    fail "no samples from the sink's monitor within 15 s"
}
