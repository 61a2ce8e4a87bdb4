# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a tool that makes committed files into a scratch folder and checks that
# they match the committed ones byte for byte, file for file.
#   cmake -DTOOL=<program> [-DTOOL_OPTIONS=<option;...>] -DREFERENCE=<folder>
#         -DEXTENSION=<gif|wav> -DKIND=<what the files are, plural>
#         -DSCRATCH=<folder> -P compare_generated.cmake
# The tool is run as: TOOL TOOL_OPTIONS... SCRATCH
foreach(variable TOOL REFERENCE EXTENSION KIND SCRATCH)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
get_filename_component(tool_name "${TOOL}" NAME_WE)

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${TOOL}" ${TOOL_OPTIONS} "${SCRATCH}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${tool_name} failed: ${result}")
endif()

file(GLOB made RELATIVE "${SCRATCH}" "${SCRATCH}/*.${EXTENSION}")
file(GLOB kept RELATIVE "${REFERENCE}" "${REFERENCE}/*.${EXTENSION}")
list(SORT made)
list(SORT kept)
set(missing ${made})
list(REMOVE_ITEM missing ${kept})
set(stray ${kept})
list(REMOVE_ITEM stray ${made})
if(missing OR stray)
  message(FATAL_ERROR "not committed: ${missing}\nnot made by the tool: ${stray}")
endif()

set(differing "")
foreach(name IN LISTS made)
  file(SHA256 "${SCRATCH}/${name}" fresh)
  file(SHA256 "${REFERENCE}/${name}" committed)
  if(NOT fresh STREQUAL committed)
    list(APPEND differing ${name})
  endif()
endforeach()
if(differing)
  list(LENGTH differing count)
  message(FATAL_ERROR "${count} ${KIND} differ from the committed ones: ${differing}")
endif()

list(LENGTH made count)
message(STATUS "all ${count} regenerated ${KIND} match the committed ones")
file(REMOVE_RECURSE "${SCRATCH}")
