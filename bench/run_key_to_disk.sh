#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs bench_key_to_disk on an Xvfb of its own with openbox as the window
# manager, once for each build of the game given (e.g. an older one and this):
#   bash bench/run_key_to_disk.sh BENCH GAME [GAME...] [-- ANSWERS]
set -euo pipefail
bench=${1:?usage: $0 BENCH GAME [GAME...] [-- ANSWERS]}
shift
games=()
answers=20
while [[ $# -gt 0 ]]; do
    if [[ $1 == -- ]]; then
        answers=$2
        break
    fi
    games+=("$(realpath "$1")")
    shift
done
[[ ${#games[@]} -gt 0 ]] || { echo "usage: $0 BENCH GAME [GAME...] [-- ANSWERS]" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "needs Xvfb and openbox" >&2; exit 1; }

scratch=$(mktemp -d)
# shellcheck source=tests/support/x_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/x_server.sh"
trap 'cleanup; rm -rf "$scratch"' EXIT
start_x_server Xvfb "$scratch"
start_window_manager openbox "$scratch"
export PULSE_SERVER="unix:$scratch/no-sound-server"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI

for game in "${games[@]}"; do
    echo "== $game"
    "$bench" "$game" "$answers"
done
