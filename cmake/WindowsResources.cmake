# windows_program_resources(TARGET DESCRIPTION MANIFEST)
#
# Gives the Windows program TARGET its version information (the product
# name, the version of project() and DESCRIPTION, which Explorer and the
# Task Manager show as the program's name) and the application manifest
# MANIFEST, in a resource script made from
# packaging/windows/program_resources.rc.in.
function(windows_program_resources target description manifest)
  set(RESOURCE_PROGRAM ${target})
  set(RESOURCE_DESCRIPTION ${description})
  set(RESOURCE_MANIFEST ${manifest})
  # Four numbers, the missing ones 0.
  set(RESOURCE_VERSION_COMMAS "")
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(number "${PROJECT_VERSION_${part}}")
    if(number STREQUAL "")
      set(number 0)
    endif()
    list(APPEND RESOURCE_VERSION_COMMAS ${number})
  endforeach()
  string(REPLACE ";" "," RESOURCE_VERSION_COMMAS "${RESOURCE_VERSION_COMMAS}")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program_resources.rc.in ${script} @ONLY)
  # The resource compiler reads the manifest; a changed manifest makes the
  # resources again.
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS ${manifest})
  target_sources(${target} PRIVATE ${script})
endfunction()
