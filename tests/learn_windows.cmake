# SPDX-License-Identifier: GPL-3.0-or-later
# The Learn windows opened from the game on a small screen (1280x800) with
# openbox framing them: where they landed, frames included, is read back from
# the X server. Skips, saying why, where Xvfb or openbox is missing.
find_program(TIRASOL_XVFB Xvfb)
find_program(TIRASOL_OPENBOX openbox)
set(name tst_learn_windows_xvfb_openbox_1280x800)
add_test(NAME ${name}
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/support/run_on_x.sh "${TIRASOL_XVFB}" "${TIRASOL_OPENBOX}"
    ${CMAKE_CURRENT_BINARY_DIR}/${name} $<TARGET_FILE:tst_learn_windows>)
set_tests_properties(${name} PROPERTIES
  ENVIRONMENT "TIRASOL_X_SCREEN=1280x800x24;PULSE_SERVER=unix:${CMAKE_CURRENT_BINARY_DIR}/no-sound-server"
  SKIP_RETURN_CODE 77
  TIMEOUT 300)
