# The real executable on an X server of its own: it is closed as a window
# manager would close it, or stopped by SIGTERM, and must leave its statistics
# files behind. Needs Xvfb and Xlib, which ./check installs.
find_package(X11)
find_program(TIRASOL_XVFB Xvfb)
if(NOT X11_FOUND OR NOT TIRASOL_XVFB)
  message(WARNING "Xvfb or the Xlib headers are missing: the X server tests are left out")
  return()
endif()

enable_language(C)
add_executable(x11_close xvfb/x11_close.c)
set_target_properties(x11_close PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_definitions(x11_close PRIVATE _POSIX_C_SOURCE=200809L)
target_link_libraries(x11_close PRIVATE X11::X11)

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
