#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run.sh SECONDS [BUILD_DIR]
#
# Builds the statistics-reader fuzzer with clang in BUILD_DIR (build-fuzz at
# the top of the tree by default) and runs it for SECONDS. Seeds are written
# into the corpus folder there on every run; what libFuzzer finds on top of
# them stays for the next run. Exits non-zero when it finds a fault.
set -euo pipefail

if (($# < 1 || $# > 2)) || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [BUILD_DIR]" >&2
    exit 2
fi
seconds=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${2:-$root/build-fuzz}

cxx=
for candidate in clang++ clang++-14; do
    if command -v "$candidate" >/dev/null; then
        cxx=$(command -v "$candidate")
        break
    fi
done
if [[ -z $cxx ]]; then
    echo "clang++ is missing: install the Debian packages clang and libclang-rt-14-dev" >&2
    exit 1
fi

cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j "$(nproc)"

corpus=$build/corpus
mkdir -p "$corpus"
seed() { printf -- "$2" >"$corpus/seed-$1"; }
seed canonical '0 0\r\n12 3\r\n-3 4\r\n32767 -32768\r\n'
seed loose '007 +3 9\n7  3\n 7 3\n7.5 2.5\nabc 5\n1e3 2.5E-1\n'
seed endings '1 2\r3 4\n5 6\r\n\r\n'
seed failures '7\r\n40000 1\r\n-32768.5 32767.5\r\n'
seed numbers '-.5e+1'
seed mark '\xEF\xBB\xBF1 2\r\n\xEF\xBB\xBF3 4\r\n'
seed halves '2.4999999999999999999999 0.5000000000000000000001\r\n'
lines=
for ((k = 1; k <= 110; ++k)); do lines+="$k $((k % 7))\r\n"; done
seed long "$lines"

# -detect_leaks stays on: the reader allocates nothing that outlives a call.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1}
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
"$build/fuzz_stats_reader" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/" -print_final_stats=1 "$corpus"
