# Included by each folder of tests that run the cross build's programs under
# Wine: Wine itself, where the Windows programs are, and the environments of
# their Wine prefixes.
if(NOT BUILD_TESTS)
  message(FATAL_ERROR "WINDOWS_BUILD_DIR needs BUILD_TESTS")
endif()
find_program(WINE wine)
if(NOT WINE)
  message(FATAL_ERROR "WINDOWS_BUILD_DIR needs Wine")
endif()
find_package(GTest REQUIRED)

set(windows_bin ${WINDOWS_BUILD_DIR}/bin)
# No debug output, no offer to install Mono or Gecko. UTF-8 is the encoding
# in which Wine hands names between the two systems.
set(wine_quiet_environment WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8)
# The prefix of the program tests, of their own in the Windows build folder,
# made once before them (the fixture wine_prefix); no display.
set(wine_environment WINEPREFIX=${WINDOWS_BUILD_DIR}/wineprefix DISPLAY= ${wine_quiet_environment})
