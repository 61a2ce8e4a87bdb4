# SPDX-License-Identifier: GPL-3.0-or-later
# tst_quit_signals stops the real executable with signals, so it must be built first.
add_dependencies(tst_quit_signals tirasol)
# The end is bounded by a second; a sanitizer build also scans for leaks then.
if(TIRASOL_SANITIZE)
  set_property(TEST tst_quit_signals APPEND PROPERTY ENVIRONMENT TIRASOL_QUIT_LIMIT_MS=8000)
endif()
