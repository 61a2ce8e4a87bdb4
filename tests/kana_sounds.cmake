# The committed clips must be exactly what the tool makes with the packaged
# voice, or a hand edit or a stale clip has slipped in. As with the pictures,
# the option decides, since the tool's directory is added after this one.
if(TIRASOL_BUILD_TOOLS)
  find_program(TIRASOL_ESPEAK_NG espeak-ng REQUIRED)
  add_test(NAME kana_sounds_reproducible
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:kana_sounds>
      "-DTOOL_OPTIONS=--espeak$<SEMICOLON>${TIRASOL_ESPEAK_NG}"
      -DREFERENCE=${PROJECT_SOURCE_DIR}/kana/sounds
      -DEXTENSION=wav
      -DKIND=clips
      -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/kana_sounds_scratch
      -P ${PROJECT_SOURCE_DIR}/tools/compare_generated.cmake)
  set_tests_properties(kana_sounds_reproducible PROPERTIES TIMEOUT 300)
endif()
