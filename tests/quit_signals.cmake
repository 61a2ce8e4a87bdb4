# SPDX-License-Identifier: GPL-3.0-or-later
# tst_quit_signals stops the real executable with signals, so it must be built first.
add_dependencies(tst_quit_signals tirasol)
