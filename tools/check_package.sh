#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh SOURCE_DIR BUILD_DIR
#
# Builds the Debian package from a plain Release build (no sanitizers: this is
# what users get), unpacks it and checks that it holds a working desktop
# program: the executable, a valid menu entry whose command and icon are in the
# package, the icons at their sizes, a valid catalogue entry, the manual page,
# dependencies found by dpkg-shlibdeps, the same files as `cmake --install`
# puts in place, and nothing lintian calls an error or a warning.
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 SOURCE_DIR BUILD_DIR" >&2
    exit 2
fi
source_dir=$1 build=$2

fail() {
    echo "FAIL (package): $*" >&2
    exit 1
}

# Built with the flags Debian builds its packages with (hardening included),
# given on every run since CMake reads CXXFLAGS only on the first.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DTIRASOL_BUILD_BENCH=OFF -DTIRASOL_SANITIZE=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
[[ -f $build/CPackConfig.cmake ]] ||
    fail "no CPack set-up: the top-level CMakeLists.txt must include(cmake/packaging.cmake)"
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/tirasol_*.deb
(cd "$build" && cpack -G DEB >/dev/null)

debs=("$build"/tirasol_*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no tirasol_*.deb in $build"
((${#debs[@]} == 1)) || fail "more than one package: ${debs[*]}"
deb=${debs[0]}
echo "built $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tirasol ]] || fail "package name is '$(field Package)'"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] ||
    fail "architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "Depends: $depends"
# The Qt and PulseAudio libraries can only come from dpkg-shlibdeps; the fonts
# are named by hand.
names=$(tr ',|' '\n' <<<"$depends" | sed 's/^ *//; s/[ (:].*//')
for needed in libqt6widgets6 libpulse0 libc6 fonts-liberation fonts-dejavu-core; do
    grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed"
done

tree="$build/deb-contents"
rm -rf "$tree"
dpkg-deb -x "$deb" "$tree"

[[ -x $tree/usr/bin/tirasol ]] || fail "no executable usr/bin/tirasol"
file -b "$tree/usr/bin/tirasol" | grep -q '^ELF' || fail "usr/bin/tirasol is no ELF executable"

desktops=("$tree"/usr/share/applications/*.desktop)
[[ -f ${desktops[0]} ]] || fail "no menu entry in usr/share/applications"
desktop=${desktops[0]}
app_id=$(basename "$desktop" .desktop)
desktop-file-validate "$desktop" || fail "$desktop does not validate"
exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $tree/usr/bin/$exec_command ]] || fail "the menu entry runs '$exec_command', which the package lacks"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ $icon == "$app_id" ]] || fail "the menu entry's icon '$icon' is not named after '$app_id'"

for size in 32 48; do
    png="$tree/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [[ -f $png ]] || fail "no ${size}x${size} icon $png"
    file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a $size x $size PNG"
done

metainfo="$tree/usr/share/metainfo/$app_id.metainfo.xml"
[[ -f $metainfo ]] || fail "no catalogue entry $metainfo"
appstreamcli validate --pedantic --no-net "$metainfo" || fail "$metainfo does not validate"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the catalogue entry does not launch $app_id.desktop"

man_page="$tree/usr/share/man/man1/tirasol.1.gz"
[[ -f $man_page ]] || fail "no manual page $man_page"
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 >/dev/null) ||
    fail "the manual page does not format"
[[ -z $man_warnings ]] || fail "the manual page has faults: $man_warnings"

# What `cmake --install` puts in place is what the package holds.
staged="$build/install-contents"
rm -rf "$staged"
DESTDIR="$staged" cmake --install "$build" --prefix /usr >/dev/null
diff <(cd "$staged" && find . ! -type d | sort) <(cd "$tree" && find . ! -type d | sort) ||
    fail "cmake --install (<) and the package (>) hold different files"

if ! lintian --version >/dev/null 2>&1; then
    echo "SKIP (package): lintian cannot run here, so the package is not linted"
else
    status=0
    report=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
    # Root is warned against; the package is only read.
    grep -v 'running with root privileges' <<<"$report" || true
    ((status == 0)) || fail "lintian reports errors or warnings (above)"
    echo "lintian: no errors, no warnings"
fi

echo "package contents:"
(cd "$tree" && find . -type f | sort | sed 's/^\./  /')
