#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_close.sh XVFB PROGRAM CLOSER SCRATCH START STOP
#
# Runs the real game on an X server of its own in the folder SCRATCH, ends it,
# and checks the statistics files it leaves there.
#   START  empty:  no statistics files yet; nothing is answered, so none is
#                  created at exit.
#          counts: canonical files with counts; they come back byte-identical.
#   STOP   close:  a WM_DELETE_WINDOW request, as from a window manager.
#          term:   SIGTERM, as from a session ending or `kill`.
set -euo pipefail

if (($# != 6)); then
    echo "usage: $0 XVFB PROGRAM CLOSER SCRATCH START STOP" >&2
    exit 2
fi
xvfb=$1 program=$2 closer=$3 scratch=$4 start=$5 stop=$6

support="$(dirname "${BASH_SOURCE[0]}")/../support"
# shellcheck source=tests/support/x_server.sh
source "$support/x_server.sh"
# shellcheck source=tests/support/stats_files.sh
source "$support/stats_files.sh"

rm -rf "$scratch"
mkdir -p "$scratch/play" "$scratch/expected"
case $start in
empty) ;;
counts)
    write_stats "$scratch/play/hirastats.txt" 109 counts
    write_stats "$scratch/play/katastats.txt" 124 counts
    cp "$scratch/play/"*stats.txt "$scratch/expected/"
    ;;
*) fail "unknown start '$start'" ;;
esac

start_x_server "$xvfb" "$scratch"
start_game "$scratch" "$program" 90

case $stop in
close)
    "$closer" --timeout 60 Tirasol || fail "the window never showed"
    ;;
term)
    "$closer" --wait-only --timeout 60 Tirasol || fail "the window never showed"
    kill -TERM "$game_pid"
    ;;
*) fail "unknown stop '$stop'" ;;
esac

wait_for_game "$scratch"
expect_clean_exit
if [[ $start == empty ]]; then
    [[ -z $(ls -A "$scratch/play") ]] || fail "nothing was answered, yet the folder holds $(ls -A "$scratch/play")"
else
    expect_stats_files "$scratch"
fi
echo "PASS: $start/$stop"
