# Regenerates the pictures into a scratch directory and fails unless they equal the committed ones
# byte for byte. Pictures drawn with other libraries or fonts than the committed ones may differ
# with no fault in the code: then it says which differ and reports the test skipped.
foreach(var GENERATOR BRUSH_FONT FALLBACK_FONT OUTPUT_DIR COMMITTED_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare.cmake needs -D${var}=...")
  endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/provenance.cmake")
jikaban_resource_provenance(here)
if(NOT EXISTS "${COMMITTED_DIR}/provenance.txt")
  message(FATAL_ERROR "${COMMITTED_DIR}/provenance.txt is missing: regenerate the pictures")
endif()
file(STRINGS "${COMMITTED_DIR}/provenance.txt" then REGEX "^[^#]")
string(REGEX MATCHALL "[^\n]+" now "${here}")
list(FILTER now EXCLUDE REGEX "^#")
if(NOT then STREQUAL now)
  set(was "${then}")
  set(is "${now}")
  list(REMOVE_ITEM was ${now})
  list(REMOVE_ITEM is ${then})
  list(JOIN was "\n    " was)
  list(JOIN is "\n    " is)
  message(STATUS "resources_reproducible: SKIPPED: the committed pictures were drawn with\n"
                 "    ${was}\nbut this machine has\n    ${is}\n"
                 "so they may differ with no fault in the code. Regenerate them (cmake --build "
                 "BUILD --target regenerate_resources), look at the differences and commit them.")
  return()
endif()

# A stale file from an earlier run must not pass for a freshly generated one.
file(REMOVE_RECURSE "${OUTPUT_DIR}")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
jikaban_generate_resources("${OUTPUT_DIR}")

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
  message(FATAL_ERROR "regenerated pictures differ from the committed ones, though drawn with the "
                      "same libraries and fonts: ${differing}")
endif()
message(STATUS "all ${count} pictures reproduced exactly")
