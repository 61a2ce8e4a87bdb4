# Regenerates the kana pictures into a scratch folder and checks that they
# match the committed ones byte for byte, file for file.
#   cmake -DTOOL=<kana_pictures> -DREFERENCE=<kana/pictures> -DSCRATCH=<folder>
#         -P compare_pictures.cmake
foreach(variable TOOL REFERENCE SCRATCH)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${TOOL}" "${SCRATCH}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kana_pictures failed: ${result}")
endif()

file(GLOB made RELATIVE "${SCRATCH}" "${SCRATCH}/*.gif")
file(GLOB kept RELATIVE "${REFERENCE}" "${REFERENCE}/*.gif")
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
  message(FATAL_ERROR "${count} pictures differ from the committed ones: ${differing}")
endif()

list(LENGTH made count)
message(STATUS "all ${count} regenerated pictures match the committed ones")
file(REMOVE_RECURSE "${SCRATCH}")
