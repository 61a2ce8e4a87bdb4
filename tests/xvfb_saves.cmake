# SPDX-License-Identifier: GPL-3.0-or-later
# The real game under openbox while its record cannot be written: its lock
# held by another process, its disk full or read-only; and games killed right
# after an answer, whose record and journal must agree. Needs the player of
# x_server.cmake and the quit driver of xvfb_quit.cmake.
if(NOT TARGET e2e_player OR NOT TARGET x11_quit)
  return()
endif()
find_program(TIRASOL_OPENBOX openbox)
foreach(save_case locked locked_close locked_term full readonly kill_rounds)
  set(name xvfb_saves_${save_case})
  add_test(NAME ${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run_saves.sh ${save_case}
      ${TIRASOL_XVFB} "${TIRASOL_OPENBOX}" $<TARGET_FILE:tirasol> $<TARGET_FILE:e2e_player>
      $<TARGET_FILE:x11_quit> ${PROJECT_SOURCE_DIR}/kana/pictures ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 400 SKIP_RETURN_CODE 77)
endforeach()
