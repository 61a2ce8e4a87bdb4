# SPDX-License-Identifier: GPL-3.0-or-later
# The real game on an X server of its own, asked to end while it is busy: in
# a drop with keys queued behind it, with Space held down under a window
# manager, in a shake, while its save fails; killed right after a wrong
# answer; and started among the leftovers of a save that was killed. Needs
# what x_server.cmake needs, and XTest.
if(NOT TARGET tirasol_x11_support OR NOT X11_XTest_FOUND)
  return()
endif()

add_executable(x11_quit xvfb/x11_quit.cpp e2e/x11_session.cpp e2e/screen_reader.cpp e2e/list_reader.cpp)
target_include_directories(x11_quit PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
target_link_libraries(x11_quit PRIVATE tirasol_all tirasol_x11_support Qt6::Gui X11::Xtst)

find_program(TIRASOL_OPENBOX openbox)
set(quit_cases queued repeat shake wrong_killed save_fails_term save_fails_close leftovers notice)
# An answer typed just before SIGTERM, in each state the game can be in then.
foreach(state idle shake space)
  foreach(delay_ms 0 20 50 100 250)
    list(APPEND quit_cases typed_${state}_${delay_ms})
  endforeach()
endforeach()
foreach(quit_case ${quit_cases})
  set(name xvfb_quit_${quit_case})
  add_test(NAME ${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/run_quit.sh ${quit_case}
      ${TIRASOL_XVFB} $<TARGET_FILE:tirasol> $<TARGET_FILE:x11_quit>
      ${CMAKE_CURRENT_BINARY_DIR}/${name} "${TIRASOL_OPENBOX}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77
    ENVIRONMENT KANA_PICTURES=${PROJECT_SOURCE_DIR}/kana/pictures)
  if(TIRASOL_SANITIZE)
    # Slower steps and a leak scan at the end; the old faults took far longer.
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT QUIT_LIMIT_MS=8000 KILL_AFTER_MS=250)
  endif()
endforeach()
