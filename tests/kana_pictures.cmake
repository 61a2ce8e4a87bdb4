# The committed pictures must be exactly what the tool makes from the font, or
# a hand edit or a stale picture has slipped in. The tool's directory is added
# after this one, so the option decides rather than the target's existence;
# the generator expression finds the target all the same.
if(TIRASOL_BUILD_TOOLS)
  add_test(NAME kana_pictures_reproducible
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:kana_pictures>
      -DREFERENCE=${PROJECT_SOURCE_DIR}/kana/pictures
      -DEXTENSION=gif
      -DKIND=pictures
      -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/kana_pictures_scratch
      -P ${PROJECT_SOURCE_DIR}/tools/compare_generated.cmake)
  set_tests_properties(kana_pictures_reproducible PROPERTIES TIMEOUT 300)
endif()
