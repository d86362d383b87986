# Included by each folder of tests that run the cross build's programs under
# Wine: Wine itself, where the Windows programs are, and the environments of
# their Wine prefixes.
if(NOT BUILD_TESTS)
  message(FATAL_ERROR "WINDOWS_BUILD_DIR needs BUILD_TESTS")
endif()
# Without Wine here the tests are still made, and each skips with the
# reason when it runs (with_wine.sh).
find_program(WINE wine)
if(NOT WINE)
  set(WINE wine)
endif()
find_package(GTest REQUIRED)

set(windows_bin ${WINDOWS_BUILD_DIR}/bin)
# No debug output, no offer to install Mono or Gecko. UTF-8 is the encoding
# in which Wine hands names between the two systems.
set(wine_quiet_environment WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8)
# The prefix of the program tests, of their own in the Windows build folder,
# made once before them (the fixture wine_prefix); no display.
set(wine_environment WINEPREFIX=${WINDOWS_BUILD_DIR}/wineprefix DISPLAY= ${wine_quiet_environment})
# Why wineboot could not make that prefix, where it could not.
set(with_wine ${PROJECT_SOURCE_DIR}/tests/support/win32/with_wine.sh ${WINE}
  ${CMAKE_BINARY_DIR}/wine_refusal.txt)

# add_wine_test(NAME COMMAND [ARGUMENT...]) and add_wine_display_test(...),
# the latter on an X server of its own (add_display_test): a test labelled
# windows that runs once the program tests' prefix is made. Where Wine
# cannot run here (no wine, or wineboot cannot make that prefix),
# with_wine.sh says why and exits 77, and the test is skipped.
function(add_wine_test name)
  add_test(NAME ${name} COMMAND ${with_wine} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS windows SKIP_RETURN_CODE 77)
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
endfunction()
function(add_wine_display_test name)
  add_display_test(${name} ${with_wine} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS windows)
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
endfunction()
