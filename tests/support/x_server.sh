# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the tests that run the game on an X server of their own.
#   start_x_server XVFB SCRATCH [SCREEN]
#                                 starts Xvfb (SCREEN as WxHxD, 1280x1024x24
#                                 unless given) and points DISPLAY and Qt at
#                                 it, with a home of its own in SCRATCH/home
#   start_window_manager OPENBOX SCRATCH
#                                 starts openbox on it and waits until it runs
#   start_game SCRATCH PROGRAM S  runs the game in SCRATCH/play for S seconds at most
#   wait_for_game SCRATCH         waits for it, shows its output, sets game_status
#   expect_clean_exit             the game ended by itself, with status 0
#   fail MESSAGE                  prints MESSAGE and ends the test
#   x_server_unavailable MESSAGE  what a server that cannot start does: fail,
#                                 unless the script defines it anew
# Every process started here is removed when the script exits, however it ends.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

x_server_unavailable() {
    fail "$@"
}

xvfb_pid=
wm_pid=
game_pid=
game_limit=
game_status=
# Waits for these two only: a script may have more children, which it stops
# itself. timeout runs the game in a process group of its own, led by itself.
cleanup() {
    if [[ -n $game_pid ]]; then
        kill -KILL -- "-$game_pid" 2>/dev/null || kill -KILL "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    [[ -n $wm_pid ]] && kill -TERM "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    return 0
}
trap cleanup EXIT

start_x_server() {
    local xvfb=$1 scratch=$2 screen=${3:-1280x1024x24} i display
    # The server picks a free display number itself and writes it once it
    # accepts clients, so parallel tests never collide and nothing has to sleep.
    "$xvfb" -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
        3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    for ((i = 0; i < 300; ++i)); do
        [[ -s $scratch/display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || x_server_unavailable "Xvfb did not start: $(cat "$scratch/xvfb.log")"
        sleep 0.1
    done
    display=$(tr -d '[:space:]' <"$scratch/display")
    [[ -n $display ]] || x_server_unavailable "Xvfb gave no display number"

    mkdir -p "$scratch/runtime" "$scratch/home/.config"
    chmod 700 "$scratch/runtime"
    # A home of the test's own: the user's settings never reach the game, and
    # whatever the game or its libraries write stays in the scratch folder.
    export HOME="$scratch/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    export XDG_CACHE_HOME="$HOME/.cache"
    export XDG_DATA_HOME="$HOME/.local/share"
    export XDG_STATE_HOME="$HOME/.local/state"
    export DISPLAY=":$display"
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$scratch/runtime"
    # No session bus: Qt's connection attempt fails at once instead of launching one.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus"
    unset WAYLAND_DISPLAY XAUTHORITY
}

# openbox runs its startup command once it manages the screen: from then on
# every new window is framed, placed and focused by it.
start_window_manager() {
    local openbox=$1 scratch=$2 i
    rm -f "$scratch/wm-ready"
    "$openbox" --sm-disable --startup "touch '$scratch/wm-ready'" >"$scratch/openbox.log" 2>&1 &
    wm_pid=$!
    for ((i = 0; i < 300; ++i)); do
        [[ -e $scratch/wm-ready ]] && return 0
        kill -0 "$wm_pid" 2>/dev/null || x_server_unavailable "openbox did not start: $(cat "$scratch/openbox.log")"
        sleep 0.1
    done
    x_server_unavailable "openbox did not start within 30 s: $(cat "$scratch/openbox.log")"
}

# timeout passes a SIGTERM on to the game and ends a hung one; the callers keep
# their limits below the test's TIMEOUT, so the trap always removes the server.
start_game() {
    local scratch=$1 program
    program=$(realpath "$2")
    game_limit=$3
    (cd "$scratch/play" && exec timeout -k 10 "$game_limit" "$program") >"$scratch/game.log" 2>&1 &
    game_pid=$!
}

wait_for_game() {
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=
    echo "--- the game's output"
    cat "$1/game.log"
    echo "---"
}

expect_clean_exit() {
    ((game_status != 124 && game_status != 137)) || fail "the game did not end within $game_limit s"
    ((game_status == 0)) || fail "the game exited with status $game_status"
}
