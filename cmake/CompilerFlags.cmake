# Flags every target of the project shares.
#
# The low-pass filter must give the same bits everywhere: no contraction of
# multiply and add into FMA, no fast-math, no host-specific instruction set.
add_compile_options(-ffp-contract=off -fno-fast-math -Wall -Wextra)

if(WERROR)
  add_compile_options(-Werror)
endif()

if(SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build: every library gets libFuzzer's coverage hooks and both
# sanitizers (the fuzz targets alone link libFuzzer itself), and the
# standard library checks its bounds.
if(BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

# M_PI and the other constants of <cmath>, which the C library on Linux
# gives anyway, only on request on Windows.
if(WIN32)
  add_compile_definitions(_USE_MATH_DEFINES)
endif()
