#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_listen.sh XVFB OPENBOX PULSEAUDIO PACTL PACAT LISTENER FINDER DRIVER SCRATCH
#
# A listening game played to its end by listen_driver on an X server with
# openbox, its readings said to a PulseAudio server with a null sink. Each
# reading the game asked for, the tiles a wrong pick named and the readings
# asked again are found in the recording, in order, whole as far as the next
# one let them play. Ends with 77, saying why, where a server cannot start.
set -uo pipefail

if (($# != 9)); then
    echo "usage: $0 XVFB OPENBOX PULSEAUDIO PACTL PACAT LISTENER FINDER DRIVER SCRATCH" >&2
    exit 2
fi
xvfb=$1 openbox=$2 pulseaudio=$3 pactl=$4 pacat=$5 listener=$6 finder=$7 driver=$8 scratch=$9

skip() {
    echo "SKIP: $*"
    exit 77
}
for tool in "$xvfb" "$openbox" "$pulseaudio" "$pactl" "$pacat"; do
    [[ -x $tool ]] || skip "missing: ${tool:-a program} (Xvfb, openbox, pulseaudio, pactl and pacat are needed)"
done

# shellcheck source=tests/support/x_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_server.sh"
x_server_unavailable() { skip "$@"; }
# shellcheck source=tests/sound/sound_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/sound_server.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
start_x_server "$xvfb" "$scratch"
start_window_manager "$openbox" "$scratch"
start_sound_server "$pulseaudio" "$pactl"
start_listening "$pacat" "$listener" "$scratch/heard" "$scratch/recording"

# Hiragana with sound-alikes among them, which the game keeps apart, and
# long and short readings.
status=0
timeout -k 10 240 "$driver" "$scratch" hira 109 18 67 101 47 58 1 84 93 2 37 100 62 70 25 107 16 9 30 77 81 \
    >"$scratch/driver.out" 2>"$scratch/driver.err" || status=$?
cat "$scratch/driver.out"
if [[ -s $scratch/driver.err ]]; then
    echo "--- the driver's stderr"
    cat "$scratch/driver.err"
    echo "---"
fi
((status == 0)) || fail "the driver exited with status $status"
grep -q '^done ' "$scratch/driver.out" || fail "the game was not played to its end"

found=0
"$finder" 22050 "$scratch/recording" "$scratch/manifest" 250 | tee "$scratch/found" || found=$?
((found == 0)) || fail "not every reading the game said was heard whole in time"
readings=$(wc -l <"$scratch/manifest")
((readings >= 24)) || fail "only $readings readings were said"
echo "PASS: listen ($readings readings, $(grep -c '(cut off)' "$scratch/found") of them cut off)"
