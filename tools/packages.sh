# shellcheck shell=bash
# shellcheck disable=SC2034 # the lists are read by the scripts that source this
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages Tirasol needs, and how ./play and ./check get them.
# Sourced, not run.

# Building and playing the game: the compiler, CMake, Qt 6 (its -dev package
# brings the GL headers that find_package(Qt6 Gui) wants), the PulseAudio
# client library and pkg-config that finds it for the spoken readings, Qt SQL's
# SQLite driver for the answer journal and SQLite's header for reading it
# fast, Qt Charts for its plots, Qt Linguist's tools for the translations and
# Qt's own translated texts, XCB,
# through which a stop signal lets the keys typed before it through, and the
# fonts that stand in for Arial, Tahoma and Verdana.
TIRASOL_PLAY_PACKAGES=(cmake g++ qt6-base-dev qt6-base-dev-tools libpulse-dev pkgconf libqt6sql6-sqlite libsqlite3-dev qt6-charts-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libxcb1-dev fonts-liberation fonts-dejavu-core)

# Running every check: clang-format for the layout of the code, an X server,
# a window manager, xprop to see it start and Xlib for the window tests, a
# sound server and its recorder for hearing the readings, SQLite's shell for
# reading the journal of a game that was killed, clang and its runtime
# for the fuzzer, reuse for the licence of every file, and what builds,
# validates and lints the Debian package.
TIRASOL_CHECK_PACKAGES=(clang-format xvfb openbox x11-utils libx11-dev libxtst-dev pulseaudio pulseaudio-utils sqlite3 clang
    libclang-rt-14-dev lld reuse dpkg-dev file desktop-file-utils appstream lintian)

# Only for redrawing the kana pictures and speaking the readings anew
# (-DTIRASOL_BUILD_TOOLS=ON); neither ./play nor ./check needs them, and the
# CJK fonts are large.
TIRASOL_TOOL_PACKAGES=(fonts-noto-cjk libgif-dev espeak-ng)

# Prints, one a line, those of the given packages that are not installed.
# One dpkg-query for the lot keeps the everything-present case fast.
tirasol_missing_packages() {
    local installed
    installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null |
        awk '$2 == "installed" { print $1 }') || true
    local package
    for package in "$@"; do
        grep -qxF -- "$package" <<<"$installed" || printf '%s\n' "$package"
    done
}

# Installs whatever of the given packages is missing. Without root it installs
# nothing: it says what to run and fails.
tirasol_ensure_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "This needs a Debian system (dpkg-query was not found)." >&2
        echo "Install by hand: $*" >&2
        return 1
    fi
    local missing
    mapfile -t missing < <(tirasol_missing_packages "$@")
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    if ((EUID != 0)); then
        echo "Some Debian packages are missing: ${missing[*]}" >&2
        echo "Install them with this command, then run me again:" >&2
        echo >&2
        echo "    sudo apt-get install ${missing[*]}" >&2
        echo >&2
        return 1
    fi
    echo "Installing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # A fresh machine may have no package lists yet.
    apt-get update -q || echo "apt-get update failed; trying the install anyway" >&2
    apt-get install -y -q "${missing[@]}"
}
