# Regenerates the spoken clips into a scratch folder and checks that they match
# the committed ones byte for byte, file for file.
#   cmake -DTOOL=<kana_sounds> -DESPEAK=<espeak-ng> -DREFERENCE=<kana/sounds>
#         -DSCRATCH=<folder> -P compare_sounds.cmake
foreach(variable TOOL ESPEAK REFERENCE SCRATCH)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${TOOL}" --espeak "${ESPEAK}" "${SCRATCH}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kana_sounds failed: ${result}")
endif()

file(GLOB made RELATIVE "${SCRATCH}" "${SCRATCH}/*.wav")
file(GLOB kept RELATIVE "${REFERENCE}" "${REFERENCE}/*.wav")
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
  message(FATAL_ERROR "${count} clips differ from the committed ones: ${differing}")
endif()

list(LENGTH made count)
message(STATUS "all ${count} regenerated clips match the committed ones")
file(REMOVE_RECURSE "${SCRATCH}")
