# Sourced by the tests that run the game on an X server of their own.
# start_x_server XVFB SCRATCH: starts Xvfb, sets xvfb_pid and points DISPLAY
# and Qt at it. The caller defines fail() and keeps the game's pid in
# game_pid; both processes are removed when the script exits, however it ends.

xvfb_pid=
game_pid=
cleanup() {
    [[ -n $game_pid ]] && kill -KILL "$game_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill -TERM "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    return 0
}
trap cleanup EXIT

start_x_server() {
    local xvfb=$1 scratch=$2 i display
    # The server picks a free display number itself and writes it once it
    # accepts clients, so parallel tests never collide and nothing has to sleep.
    "$xvfb" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    for ((i = 0; i < 300; ++i)); do
        [[ -s $scratch/display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
        sleep 0.1
    done
    display=$(tr -d '[:space:]' <"$scratch/display")
    [[ -n $display ]] || fail "Xvfb gave no display number"

    export DISPLAY=":$display"
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$scratch/runtime"
    # No session bus: Qt's connection attempt fails at once instead of launching one.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus"
    unset WAYLAND_DISPLAY XAUTHORITY
}
