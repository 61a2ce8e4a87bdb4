# SPDX-License-Identifier: GPL-3.0-or-later
# The committed pictures and clips must be exactly what the tools make from the
# font and with the packaged voice, or a hand edit or a stale file has slipped
# in. The tools' directories are added after this one, so the option decides
# rather than the targets' existence; the generator expressions find the
# targets all the same.

# The test <tool>_reproducible: the tool, run with its options, makes the
# files of kana/<folder> anew, and each must match the committed one.
function(tirasol_add_reproducible_test tool folder extension kind)
  list(JOIN ARGN "$<SEMICOLON>" options)
  add_test(NAME ${tool}_reproducible
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:${tool}>
      "-DTOOL_OPTIONS=${options}"
      -DREFERENCE=${PROJECT_SOURCE_DIR}/kana/${folder}
      -DEXTENSION=${extension}
      -DKIND=${kind}
      -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/${tool}_scratch
      -P ${PROJECT_SOURCE_DIR}/tools/compare_generated.cmake)
  set_tests_properties(${tool}_reproducible PROPERTIES TIMEOUT 300)
endfunction()

if(TIRASOL_BUILD_TOOLS)
  tirasol_add_reproducible_test(kana_pictures pictures gif pictures)
  find_program(TIRASOL_ESPEAK_NG espeak-ng REQUIRED)
  tirasol_add_reproducible_test(kana_sounds sounds wav clips --espeak ${TIRASOL_ESPEAK_NG})
endif()

# tst_kana_sounds checks what the clip tool has the synthesiser say, so it is
# built with the tool's table of what that is.
target_sources(tst_kana_sounds PRIVATE ${PROJECT_SOURCE_DIR}/tools/kana_sounds/spoken_text.cpp)
