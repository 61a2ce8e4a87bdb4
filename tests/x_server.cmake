# SPDX-License-Identifier: GPL-3.0-or-later
# The real executable on an X server of its own. It is closed as a window
# manager would close it, or stopped by SIGTERM, and must leave its statistics
# files behind; and a whole katakana game is played with mouse and keyboard
# events, as a person would, after which the files must hold exactly the
# answers given, also when the game is killed; a whole game is played to its
# end by keys alone; and a right answer is heard.
# Needs Xvfb and the Xlib and XTest headers, which ./check installs.
find_package(X11)
find_program(TIRASOL_XVFB Xvfb)
if(NOT X11_FOUND OR NOT TIRASOL_XVFB)
  message(WARNING "Xvfb or the Xlib headers are missing: the X server tests are left out")
  return()
endif()

# Finding the game's window and speaking to it as a window manager would.
file(GLOB TIRASOL_X11_SUPPORT CONFIGURE_DEPENDS support/x11/*.cpp support/x11/*.h)
add_library(tirasol_x11_support STATIC ${TIRASOL_X11_SUPPORT})
target_include_directories(tirasol_x11_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tirasol_x11_support PUBLIC X11::X11)

add_executable(x11_close xvfb/x11_close.cpp)
target_link_libraries(x11_close PRIVATE tirasol_x11_support)

# start (no files / canonical files with counts) and stop (window close / SIGTERM)
foreach(test_case empty:close counts:close counts:term)
  string(REPLACE ":" ";" parts ${test_case})
  list(GET parts 0 start)
  list(GET parts 1 stop)
  set(name xvfb_${stop}_${start})
  add_test(NAME ${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/run_close.sh
      ${TIRASOL_XVFB} $<TARGET_FILE:tirasol> $<TARGET_FILE:x11_close>
      ${CMAKE_CURRENT_BINARY_DIR}/${name} ${start} ${stop})
  set_tests_properties(${name} PROPERTIES TIMEOUT 240)
endforeach()

if(NOT X11_XTest_FOUND)
  message(WARNING "The XTest headers are missing: the end-to-end game is left out")
  return()
endif()

file(GLOB TIRASOL_E2E_SOURCES CONFIGURE_DEPENDS e2e/*.cpp e2e/*.h)
add_executable(e2e_player ${TIRASOL_E2E_SOURCES})
target_include_directories(e2e_player PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(e2e_player PRIVATE tirasol_all tirasol_x11_support Qt6::Gui X11::Xtst)

# closed: the window closed after the game; killed: SIGKILL after the answers;
# keys: a whole game to its end by keys alone, then the window closed.
foreach(game_case closed killed keys)
  set(name e2e_katakana_${game_case})
  add_test(NAME ${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run_game.sh ${game_case}
      ${TIRASOL_XVFB} $<TARGET_FILE:tirasol> $<TARGET_FILE:e2e_player>
      ${PROJECT_SOURCE_DIR}/kana/pictures ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 240)
endforeach()
set_tests_properties(e2e_katakana_keys PROPERTIES TIMEOUT 660)

# A right answer heard from the real game, or not heard with the readings
# turned off, through a PulseAudio server of the test's own.
find_program(TIRASOL_PULSEAUDIO pulseaudio)
find_program(TIRASOL_PACTL pactl)
find_program(TIRASOL_PACAT pacat)
if(NOT TIRASOL_PULSEAUDIO OR NOT TIRASOL_PACTL OR NOT TIRASOL_PACAT)
  message(WARNING "pulseaudio, pactl or pacat is missing: the game is not heard in the tests")
  return()
endif()
foreach(sound_case heard silent)
  set(name e2e_voice_${sound_case})
  add_test(NAME ${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run_game.sh ${sound_case}
      ${TIRASOL_XVFB} $<TARGET_FILE:tirasol> $<TARGET_FILE:e2e_player>
      ${PROJECT_SOURCE_DIR}/kana/pictures ${CMAKE_CURRENT_BINARY_DIR}/${name}
      ${TIRASOL_PULSEAUDIO} ${TIRASOL_PACTL} ${TIRASOL_PACAT} $<TARGET_FILE:sound_listener>
      ${PROJECT_SOURCE_DIR}/kana/sounds)
  set_tests_properties(${name} PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
endforeach()
# The delay to the sound is measured against a bound of 100 ms: no other test
# may load the machine meanwhile.
set_tests_properties(e2e_voice_heard PROPERTIES RUN_SERIAL TRUE)
