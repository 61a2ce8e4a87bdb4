# SPDX-License-Identifier: GPL-3.0-or-later
# The Progress window on a real X server with a window manager: it opens
# beside the game and leaves the keys with it.
find_program(TIRASOL_XVFB Xvfb)
find_program(TIRASOL_OPENBOX openbox)
if(NOT TIRASOL_XVFB OR NOT TIRASOL_OPENBOX)
  message(WARNING "Xvfb or openbox is missing: the Progress window is not tried on a real desktop")
  return()
endif()
add_test(NAME progress_window_x11
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/run_with_wm.sh ${TIRASOL_XVFB} ${TIRASOL_OPENBOX}
    ${CMAKE_CURRENT_BINARY_DIR}/progress_window_x11
    $<TARGET_FILE:tst_answer_journal> progressLeavesTheKeysWithTheGame)
set_tests_properties(progress_window_x11 PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
  ENVIRONMENT "PULSE_SERVER=unix:${CMAKE_CURRENT_BINARY_DIR}/no-sound-server")
