#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_with_wm.sh XVFB OPENBOX SCRATCH TEST [ARGS...]
#
# Runs a Qt Test program on an X server of its own with openbox managing the
# windows, so that activation and placement are those of a real desktop.
# Exits 77 (skipped) when openbox cannot be started.
set -uo pipefail
xvfb=$1 openbox=$2 scratch=$3
shift 3
rm -rf "$scratch"
mkdir -p "$scratch"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_server.sh"

# A screen wide enough for the game and a window beside it.
"$xvfb" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 300; ++i)); do
    [[ -s $scratch/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    sleep 0.1
done
display=$(tr -d '[:space:]' <"$scratch/display")
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus"
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"

"$openbox" --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
# openbox owns the WM_S0 selection once it manages the screen.
for ((i = 0; i < 100; ++i)); do
    grep -q . "$scratch/openbox.log" 2>/dev/null && ! kill -0 "$wm_pid" 2>/dev/null && break
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
if ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "SKIP: openbox did not start: $(cat "$scratch/openbox.log")"
    exit 77
fi
"$@"
status=$?
kill -TERM "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null
exit "$status"
