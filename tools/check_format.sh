#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_format.sh [ROOT]
#
# Fails when a C++ file that git tracks is not laid out as .clang-format says.
# To fix the layout: git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
    # An unpacked source tree without git: everything but the build folders.
    mapfile -d '' files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
if ((${#files[@]} == 0)); then
    echo "no C++ files found under $root" >&2
    exit 1
fi
clang-format --dry-run -Werror -- "${files[@]}"
echo "${#files[@]} C++ files laid out as .clang-format says"
