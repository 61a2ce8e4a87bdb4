# SPDX-License-Identifier: GPL-3.0-or-later
# The tests of keys, focus and the Learn windows again on a real X server, once
# with a window manager (openbox) and once without one: which window is
# active, who holds the keyboard and where a window opens are settled there
# as on a desktop, not as the offscreen platform imitates them. Each skips,
# saying why, where Xvfb or openbox is missing.
find_program(TIRASOL_XVFB Xvfb)
find_program(TIRASOL_OPENBOX openbox)
foreach(test_program tst_keyboard_play tst_kana_chart tst_learn_menu tst_focus tst_listen_game)
  foreach(manager openbox none)
    set(name ${test_program}_xvfb_${manager})
    if(manager STREQUAL "openbox")
      set(manager_program "${TIRASOL_OPENBOX}")
    else()
      set(manager_program none)
    endif()
    add_test(NAME ${name}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/support/run_on_x.sh "${TIRASOL_XVFB}" "${manager_program}"
        ${CMAKE_CURRENT_BINARY_DIR}/${name} $<TARGET_FILE:${test_program}>)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "TIRASOL_BINARY_DIR=${PROJECT_BINARY_DIR};PULSE_SERVER=unix:${CMAKE_CURRENT_BINARY_DIR}/no-sound-server"
      SKIP_RETURN_CODE 77
      TIMEOUT 300)
  endforeach()
endforeach()
