# A whole katakana game played on an X server of its own with mouse and
# keyboard events, as a person would; the statistics files must hold exactly
# the answers given. Needs Xvfb and the Xlib and XTest headers.
find_package(X11)
find_program(TIRASOL_XVFB Xvfb)
if(NOT X11_FOUND OR NOT X11_XTest_FOUND OR NOT TIRASOL_XVFB)
  message(WARNING "Xvfb or the Xlib or XTest headers are missing: the end-to-end game is left out")
  return()
endif()

add_executable(e2e_player e2e/player.cpp)
target_link_libraries(e2e_player PRIVATE Qt6::Gui X11::X11 X11::Xtst)

add_test(NAME e2e_katakana_game
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run_game.sh
    ${TIRASOL_XVFB} $<TARGET_FILE:tirasol> $<TARGET_FILE:e2e_player>
    ${PROJECT_SOURCE_DIR}/kana/pictures ${CMAKE_CURRENT_BINARY_DIR}/e2e_katakana_game)
set_tests_properties(e2e_katakana_game PROPERTIES TIMEOUT 240)
