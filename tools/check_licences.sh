#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_licences.sh SOURCE_DIR
#
# Runs `reuse lint` on the project: every file must say who holds its rights
# and under which licence, and every licence named must be in LICENSES/.
# REUSE.toml came with reuse 3; an older reuse (Debian 12 ships 1.1) reads
# the same annotations from .reuse/dep5, so for it they are written out as
# one into a copy of the project and the copy is linted.
set -euo pipefail

if (($# != 1)); then
    echo "usage: $0 SOURCE_DIR" >&2
    exit 2
fi
cd "$1"

fail() {
    echo "FAIL (licences): $*" >&2
    exit 1
}

# Only the generated pictures and clips, the PNGs, the journals kept as test
# data, the licence texts, the two Debian files, whose formats have no
# comments, and the translations, which lupdate rewrites, are annotated from
# outside (REUSE.toml); every other file names its licence itself.
mapfile -t files < <(git ls-files --cached --others --exclude-standard | while read -r f; do [[ -e $f ]] && echo "$f"; done)
unmarked=$(printf '%s\n' "${files[@]}" | grep -vE '\.(gif|wav|png)$|^tests/data/.*\.sqlite$|^LICENSES/|^packaging/(copyright|changelog\.in)$|^translations/.*\.ts$' |
    while read -r f; do grep -q 'SPDX-License-Identifier:' "$f" || echo "$f"; done)
[[ -z $unmarked ]] || fail "no SPDX-License-Identifier line in: $unmarked"

version=$(reuse --version | sed -n 's/^reuse \([0-9]*\)\..*/\1/p')
if ((version >= 3)); then
    reuse lint
    exit
fi

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
printf '%s\0' "${files[@]}" | xargs -0 cp --parents -t "$copy"
rm "$copy/REUSE.toml"
mkdir "$copy/.reuse"
python3 - REUSE.toml >"$copy/.reuse/dep5" <<'PY'
import sys, tomllib

with open(sys.argv[1], "rb") as f:
    toml = tomllib.load(f)
print("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
print("Upstream-Name: tirasol")
for note in toml["annotations"]:
    paths = note["path"] if isinstance(note["path"], list) else [note["path"]]
    # A dep5 "*" crosses folders as a REUSE.toml "**" does.
    print()
    print("Files:", " ".join(p.replace("**", "*") for p in paths))
    print("Copyright:", note["SPDX-FileCopyrightText"])
    print("License:", note["SPDX-License-Identifier"])
PY
(cd "$copy" && reuse lint)
