# SPDX-License-Identifier: GPL-3.0-or-later
# ReadingVoice heard for real: each case plays readings to a PulseAudio server
# of its own with a null sink and records what that sink plays. The case
# without a server needs no PulseAudio at all.
add_executable(sound_listener sound/sound_listener.cpp)
add_executable(clip_finder sound/clip_finder.cpp)
add_executable(silent_server sound/silent_server.cpp)
add_executable(voice_driver sound/voice_driver.cpp)
target_link_libraries(voice_driver PRIVATE tirasol_all)
add_executable(study_driver sound/study_driver.cpp)
target_include_directories(study_driver PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(study_driver PRIVATE tirasol_all Qt6::Test)

find_program(TIRASOL_PULSEAUDIO pulseaudio)
find_program(TIRASOL_PACTL pactl)
find_program(TIRASOL_PACAT pacat)
set(sound_cases no_server silent)
if(TIRASOL_PULSEAUDIO AND TIRASOL_PACTL AND TIRASOL_PACAT)
  list(APPEND sound_cases heard cut_off disabled prepared many stalled study)
else()
  message(WARNING "pulseaudio, pactl or pacat is missing: ReadingVoice is not heard in the tests")
endif()

foreach(sound_case ${sound_cases})
  set(name sound_voice_${sound_case})
  add_test(NAME ${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sound/run_voice.sh
      "${TIRASOL_PULSEAUDIO}" "${TIRASOL_PACTL}" "${TIRASOL_PACAT}"
      $<TARGET_FILE:sound_listener> $<TARGET_FILE:voice_driver> $<TARGET_FILE:clip_finder>
      $<TARGET_FILE:silent_server> $<TARGET_FILE:study_driver>
      ${CMAKE_CURRENT_BINARY_DIR}/${name} ${sound_case})
  # Alone, as they time what is heard to within 100 ms.
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
endforeach()
if(TEST sound_voice_study)
  # A whole game of some fifty answers, played at a learner's pace.
  set_tests_properties(sound_voice_study PROPERTIES TIMEOUT 300)
endif()
