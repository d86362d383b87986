# Run while installing: writes each desktop entry of ENTRY_SOURCES into
# ENTRY_DIR with the installation's full paths for @BINDIR@ and @LIBEXECDIR@.
foreach(dir BINDIR LIBEXECDIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
foreach(source ${ENTRY_SOURCES})
  get_filename_component(entry "${source}" NAME_WLE)
  configure_file("${source}" "${ENTRY_DIR}/${entry}" @ONLY)
endforeach()
