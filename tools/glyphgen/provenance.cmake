# What the pictures are drawn with, as resources/provenance.txt records it: the generator's
# libraries (FreeType rasterises, zlib deflates the PNG renditions) and the fonts' checksums.
# Any of them changing may change the pictures with no change to the code.

# Sets OUT to the record for GENERATOR drawing from BRUSH_FONT and FALLBACK_FONT.
function(jikaban_resource_provenance out)
  execute_process(
    COMMAND "${GENERATOR}" --versions
    RESULT_VARIABLE result
    OUTPUT_VARIABLE versions
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator cannot name its libraries: ${result} ${error}")
  endif()
  string(CONCAT text
    "# What the pictures in this folder were drawn with, written beside them by the\n"
    "# regenerate_resources target. resources_reproducible compares it with what the\n"
    "# machine has before it compares the pictures, and is skipped when they differ.\n"
    "${versions}")
  foreach(role brush fallback)
    string(TOUPPER "${role}_FONT" var)
    if(NOT EXISTS "${${var}}")
      message(FATAL_ERROR "the ${role} font ${${var}} is missing")
    endif()
    file(SHA256 "${${var}}" sum)
    get_filename_component(name "${${var}}" NAME)
    string(APPEND text "${role} font ${name} sha256 ${sum}\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Draws every picture into DIR, with the record beside them; fails if the generator does.
function(jikaban_generate_resources dir)
  jikaban_resource_provenance(provenance)
  execute_process(
    COMMAND "${GENERATOR}" "${dir}" "${BRUSH_FONT}" "${FALLBACK_FONT}"
    RESULT_VARIABLE result
    OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${result}")
  endif()
  file(WRITE "${dir}/provenance.txt" "${provenance}")
endfunction()
