# Regenerates the pictures into OUTPUT_DIR (resources/) with the record of what drew them.
foreach(var GENERATOR BRUSH_FONT FALLBACK_FONT OUTPUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "generate.cmake needs -D${var}=...")
  endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/provenance.cmake")
jikaban_generate_resources("${OUTPUT_DIR}")
