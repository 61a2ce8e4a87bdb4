# SPDX-License-Identifier: GPL-3.0-or-later
# The deck games again on an X server with openbox managing the windows: the
# chart's heads take the keyboard once the learner switches to the chart, and
# the game takes it back when it starts. Skips, saying why, where Xvfb or
# openbox is missing.
find_program(TIRASOL_XVFB Xvfb)
find_program(TIRASOL_OPENBOX openbox)
set(name tst_deck_games_xvfb_openbox)
add_test(NAME ${name}
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/support/run_on_x.sh "${TIRASOL_XVFB}" "${TIRASOL_OPENBOX}"
    ${CMAKE_CURRENT_BINARY_DIR}/${name} $<TARGET_FILE:tst_deck_games>)
set_tests_properties(${name} PROPERTIES
  ENVIRONMENT "TIRASOL_X_SCREEN=1280x800x24;PULSE_SERVER=unix:${CMAKE_CURRENT_BINARY_DIR}/no-sound-server"
  SKIP_RETURN_CODE 77
  TIMEOUT 300)
