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
# Configured for /usr, as the package installs there: the modules then go to
# the multiarch library folder, which needs no ldconfig call.
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DTIRASOL_BUILD_BENCH=OFF -DTIRASOL_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr \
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

# The modules the game loads on first use lie in its library folder, and
# whatever they take from the game's executable it exports.
modules_dir="$tree/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tirasol"
for module in voice journal; do
    lib="$modules_dir/libtirasol-$module.so"
    [[ -f $lib ]] || fail "no module $lib"
    missing=$(comm -23 <(nm -D --undefined-only "$lib" | awk '$1 == "U" {print $2}' | sed 's/@.*//' | sort -u) \
        <({
            nm -D --defined-only "$tree/usr/bin/tirasol" "$lib"
            ldd "$lib" | awk '/=> \// {print $3}' | xargs nm -D --defined-only
        } 2>/dev/null | awk 'NF >= 3 {print $NF}' | sed 's/@.*//' | sort -u))
    [[ -z $missing ]] || fail "$lib needs symbols that neither the executable nor its libraries have: $missing"
done
# Started where a journal is kept, the installed game loads the journal's
# module once its window is up, and says nothing of it.
play=$(mktemp -d)
touch "$play/tirasol-journal.sqlite"
(cd "$play" && HOME="$play" XDG_CONFIG_HOME="$play" QT_QPA_PLATFORM=offscreen \
    timeout -s TERM 3 "$tree/usr/bin/tirasol" >"$play/out" 2>&1) || true
if grep -i "module\|cannot load\|undefined symbol" "$play/out"; then
    rm -rf "$play"
    fail "the installed game could not load its journal module (above)"
fi
rm -rf "$play"

desktops=("$tree"/usr/share/applications/*.desktop)
[[ -f ${desktops[0]} ]] || fail "no menu entry in usr/share/applications"
desktop=${desktops[0]}
app_id=$(basename "$desktop" .desktop)
desktop-file-validate "$desktop" || fail "$desktop does not validate"
exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $tree/usr/bin/$exec_command ]] || fail "the menu entry runs '$exec_command', which the package lacks"
# A start from the menu keeps the record in the user's data folder, not loose
# in the home folder.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ $exec_line == "tirasol --use-data-folder" ]] ||
    fail "the menu entry runs '$exec_line', not 'tirasol --use-data-folder'"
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
for language in de es; do
    grep -q "<summary xml:lang=\"$language\">" "$metainfo" || fail "the catalogue entry has no summary in '$language'"
    grep -q "<p xml:lang=\"$language\">" "$metainfo" || fail "the catalogue entry has no description in '$language'"
done

# Help names the program as installed, whatever path started it.
usage=$(LANG=C "$tree/usr/bin/tirasol" --help | head -n 1)
[[ $usage == "Usage: tirasol [options]" ]] || fail "--help begins '$usage', not 'Usage: tirasol [options]'"

man_page="$tree/usr/share/man/man1/tirasol.1.gz"
[[ -f $man_page ]] || fail "no manual page $man_page"
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 >/dev/null) ||
    fail "the manual page does not format"
[[ -z $man_warnings ]] || fail "the manual page has faults: $man_warnings"

# The packaged program started as the menu entry starts it, on an X server of
# its own: the entry's StartupWMClass is the class its window really has, and
# the record's folder is made in the data folder.
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $startup_class ]] || fail "the menu entry has no StartupWMClass"
if ! command -v Xvfb >/dev/null || ! command -v xprop >/dev/null || ! command -v xwininfo >/dev/null; then
    echo "SKIP (package): Xvfb, xprop or xwininfo is missing, so the window's class is not checked"
else
    x_scratch=$(mktemp -d)
    x_pids=()
    stop_x() {
        local pid
        for pid in "${x_pids[@]}"; do
            { kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; } || true
        done
        rm -rf "$x_scratch"
        return 0
    }
    trap stop_x EXIT
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$x_scratch/display" 2>"$x_scratch/xvfb.log" &
    x_pids+=($!)
    for ((i = 0; i < 300; ++i)); do
        [[ -s $x_scratch/display ]] && break
        sleep 0.1
    done
    [[ -s $x_scratch/display ]] || fail "Xvfb did not start: $(cat "$x_scratch/xvfb.log")"
    display=":$(tr -d '[:space:]' <"$x_scratch/display")"
    mkdir -p "$x_scratch/home" "$x_scratch/start"
    read -ra exec_words <<<"$exec_line"
    menu_program=$(realpath "$tree/usr/bin/${exec_words[0]}")
    (cd "$x_scratch/start" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$x_scratch/home" \
        DISPLAY="$display" QT_QPA_PLATFORM=xcb PULSE_SERVER="unix:$x_scratch/no-sound" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$x_scratch/no-bus" \
        "$menu_program" "${exec_words[@]:1}") >"$x_scratch/game.log" 2>&1 &
    x_pids=("$!" "${x_pids[@]}")
    window=
    for ((i = 0; i < 300; ++i)); do
        # The one window with a class: its title may be a notice, not "Tirasol".
        window=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -E ': \("[^"]+" "[^"]+"\)' |
            awk '{ print $1 }' | head -n 1) || true
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || fail "the packaged program showed no window: $(cat "$x_scratch/game.log")"
    wm_class=$(DISPLAY=$display xprop -id "$window" WM_CLASS) || fail "xprop cannot read the window $window"
    echo "the window's $wm_class"
    [[ $wm_class =~ ,\ \"([^\"]*)\"$ ]] || fail "the window has no WM_CLASS: $wm_class"
    [[ ${BASH_REMATCH[1]} == "$startup_class" ]] ||
        fail "StartupWMClass is '$startup_class' but the window's class is '${BASH_REMATCH[1]}'"
    [[ -d $x_scratch/home/.local/share/tirasol ]] || fail "a start from the menu made no ~/.local/share/tirasol"
    [[ -z $(ls -A "$x_scratch/start") ]] || fail "a start from the menu left files where it was started"
    stop_x
    trap - EXIT
fi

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
