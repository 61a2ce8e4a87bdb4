# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the tests that check the statistics files the real game leaves
# behind in SCRATCH/play against those they put in SCRATCH/expected.

# write_stats FILE LINES KIND: LINES canonical lines "RIGHT WRONG" with CRLF.
#   zeros:  every count 0, as the game writes when it found no file.
#   counts: a spread that includes a negative count and the largest count a
#           line can hold.
#   small:  small counts that answers can be added to without overflowing.
write_stats() {
    local file=$1 lines=$2 kind=$3 k
    for ((k = 1; k <= lines; ++k)); do
        case $kind in
        zeros) printf '0 0\r\n' ;;
        counts)
            if ((k == 1)); then
                printf '32767 0\r\n'
            elif ((k == 2)); then
                printf -- '-3 4\r\n'
            else
                printf '%d %d\r\n' $(((k * 37) % 101)) $(((k * 11) % 7))
            fi
            ;;
        small) printf '%d %d\r\n' $(((k * 7) % 5)) $(((k * 3) % 4)) ;;
        *) fail "unknown kind of statistics '$kind'" ;;
        esac
    done >"$file"
}

# expect_stats_files SCRATCH: the game's folder holds the two statistics files
# and nothing else but the answer journal, no temporary file of the save
# either, and each is byte for byte the one expected.
expect_stats_files() {
    local scratch=$1 actual name
    actual=$(find "$scratch/play" -mindepth 1 ! -name 'tirasol-journal.sqlite*' -printf '%P\n' | sort | tr '\n' ' ')
    [[ $actual == "hirastats.txt katastats.txt " ]] ||
        fail "the folder holds '$actual' instead of the two statistics files"
    for name in hirastats.txt katastats.txt; do
        cmp "$scratch/expected/$name" "$scratch/play/$name" ||
            fail "$name differs from what was expected (expected/ and play/ in $scratch)"
    done
}
