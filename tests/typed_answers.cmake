# SPDX-License-Identifier: GPL-3.0-or-later
# The typed readings again on a real X server with openbox: the line must
# take the keys from the game's window and give them back as on a desktop.
# Skips, saying why, where Xvfb or openbox is missing.
find_program(TIRASOL_XVFB Xvfb)
find_program(TIRASOL_OPENBOX openbox)
set(name tst_typed_answers_xvfb_openbox)
add_test(NAME ${name}
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/support/run_on_x.sh "${TIRASOL_XVFB}" "${TIRASOL_OPENBOX}"
    ${CMAKE_CURRENT_BINARY_DIR}/${name} $<TARGET_FILE:tst_typed_answers>)
set_tests_properties(${name} PROPERTIES
  ENVIRONMENT "PULSE_SERVER=unix:${CMAKE_CURRENT_BINARY_DIR}/no-sound-server"
  SKIP_RETURN_CODE 77
  TIMEOUT 300)
