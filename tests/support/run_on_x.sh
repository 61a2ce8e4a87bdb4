#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Qt test program on an X server of its own, with or without a window
# manager, and stops both afterwards:
#   run_on_x.sh XVFB OPENBOX|none SCRATCH TEST [ARGS...]
# Focus, activation and the place of a window are decided there as on a
# desktop (with openbox) or by the clients alone (without one), which the
# offscreen platform only imitates. Ends with 77, after saying why, where the
# server or the window manager cannot start.
set -uo pipefail

xvfb=$1 openbox=$2 scratch=$3 test_program=$4
shift 4

# shellcheck source=tests/support/x_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

x_server_unavailable() {
    echo "SKIP: $*"
    exit 77
}

[[ -x $xvfb ]] || x_server_unavailable "Xvfb is not installed (the xvfb package)"
if [[ $openbox != none && ! -x $openbox ]]; then
    x_server_unavailable "openbox is not installed (the openbox package)"
fi

rm -rf "$scratch"
mkdir -p "$scratch"
# Wide enough for the game and a readable kana chart side by side, unless
# TIRASOL_X_SCREEN (WxHxD) asks for a smaller one.
start_x_server "$xvfb" "$scratch" "${TIRASOL_X_SCREEN:-1920x1200x24}"
if [[ $openbox != none ]]; then
    start_window_manager "$openbox" "$scratch"
fi
echo "display $DISPLAY, window manager: $openbox"

status=0
timeout -k 10 280 "$test_program" "$@" || status=$?
exit "$status"
