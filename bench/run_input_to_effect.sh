#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs bench_input_to_effect on an Xvfb of its own with openbox as the window
# manager, once for each program given (e.g. an older build and this one):
#   bash bench/run_input_to_effect.sh BENCH [BENCH...] [-- ROUNDS]
set -euo pipefail
benches=()
rounds=8
while [[ $# -gt 0 ]]; do
    if [[ $1 == -- ]]; then
        rounds=$2
        break
    fi
    benches+=("$1")
    shift
done
[[ ${#benches[@]} -gt 0 ]] || { echo "usage: $0 BENCH [BENCH...] [-- ROUNDS]" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "needs Xvfb and openbox" >&2; exit 1; }

scratch=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; ++i)); do
    [[ -s $scratch/display ]] && break
    sleep 0.1
done
export DISPLAY=":$(tr -d '[:space:]' <"$scratch/display")"
export QT_QPA_PLATFORM=xcb
export HOME="$scratch"
export XDG_RUNTIME_DIR="$scratch"
export XDG_CONFIG_HOME="$scratch/.config"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus"
export PULSE_SERVER="unix:$scratch/no-sound-server"
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

for bench in "${benches[@]}"; do
    echo "== $bench"
    "$bench" "$rounds"
done
