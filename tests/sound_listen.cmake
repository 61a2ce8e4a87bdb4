# SPDX-License-Identifier: GPL-3.0-or-later
# The listening game heard for real: played to its end on an X server of its
# own with openbox, its readings said to a PulseAudio server of its own with a
# null sink, and each found in what that sink played. Skips, saying why, where
# a server cannot start.
add_executable(listen_driver sound/listen_driver.cpp)
target_include_directories(listen_driver PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(listen_driver PRIVATE tirasol_all Qt6::Test)

find_program(TIRASOL_XVFB Xvfb)
find_program(TIRASOL_OPENBOX openbox)
find_program(TIRASOL_PULSEAUDIO pulseaudio)
find_program(TIRASOL_PACTL pactl)
find_program(TIRASOL_PACAT pacat)
add_test(NAME sound_listen_game
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sound/run_listen.sh
    "${TIRASOL_XVFB}" "${TIRASOL_OPENBOX}" "${TIRASOL_PULSEAUDIO}" "${TIRASOL_PACTL}" "${TIRASOL_PACAT}"
    $<TARGET_FILE:sound_listener> $<TARGET_FILE:clip_finder> $<TARGET_FILE:listen_driver>
    ${CMAKE_CURRENT_BINARY_DIR}/sound_listen_game)
# Alone, as the sound tests time what is heard.
set_tests_properties(sound_listen_game PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
