# SPDX-License-Identifier: GPL-3.0-or-later
# The window in the user's language, chosen as the program chooses it: from
# LANG, with nothing else set. Each run names the language it must see, and
# runs the program for its --help.
add_executable(tst_locale translations/tst_locale.cpp)
target_link_libraries(tst_locale PRIVATE tirasol_all tirasol_test_support Qt6::Test)
add_dependencies(tst_locale tirasol)
foreach(case C:C en:en_GB.UTF-8 es:es_ES.UTF-8 de:de_DE.UTF-8)
  string(REPLACE ":" ";" parts ${case})
  list(GET parts 0 language)
  list(GET parts 1 lang)
  add_test(NAME tst_locale_${language} COMMAND tst_locale)
  set_tests_properties(tst_locale_${language} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=${lang};TIRASOL_EXPECT_LANGUAGE=${language};TIRASOL_BINARY_DIR=${PROJECT_BINARY_DIR};PULSE_SERVER=unix:${CMAKE_CURRENT_BINARY_DIR}/no-sound-server"
    ENVIRONMENT_MODIFICATION "LC_ALL=unset:;LC_MESSAGES=unset:;LANGUAGE=unset:"
    TIMEOUT 120)
endforeach()
