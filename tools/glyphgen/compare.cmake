# Regenerates the pictures into a scratch directory and fails unless they equal the committed ones byte for byte.
foreach(var GENERATOR BRUSH_FONT FALLBACK_FONT OUTPUT_DIR COMMITTED_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare.cmake needs -D${var}=...")
  endif()
endforeach()

# A stale file from an earlier run must not pass for a freshly generated one.
file(REMOVE_RECURSE "${OUTPUT_DIR}")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
execute_process(
  COMMAND "${GENERATOR}" "${OUTPUT_DIR}" "${BRUSH_FONT}" "${FALLBACK_FONT}"
  RESULT_VARIABLE result
  OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${result}")
endif()

file(GLOB_RECURSE generated RELATIVE "${OUTPUT_DIR}" "${OUTPUT_DIR}/*.bmp" "${OUTPUT_DIR}/*.png")
file(GLOB_RECURSE committed RELATIVE "${COMMITTED_DIR}" "${COMMITTED_DIR}/*.bmp"
     "${COMMITTED_DIR}/*.png")
list(SORT generated)
list(SORT committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "the generator writes [${generated}] but resources/ holds [${committed}]")
endif()
list(LENGTH generated count)
if(count EQUAL 0)
  message(FATAL_ERROR "no pictures were generated")
endif()

set(differing "")
foreach(name IN LISTS generated)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT_DIR}/${name}" "${COMMITTED_DIR}/${name}"
    RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing "${name}")
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "regenerated pictures differ from the committed ones: ${differing}")
endif()
message(STATUS "all ${count} pictures reproduced exactly")
