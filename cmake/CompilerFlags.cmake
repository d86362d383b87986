# Flags every target of the project shares.
#
# The low-pass filter must give the same bits everywhere: no contraction of
# multiply and add into FMA, no fast-math, no host-specific instruction set.
add_compile_options(-ffp-contract=off -fno-fast-math -Wall -Wextra)

option(WERROR "Treat warnings as errors" OFF)
if(WERROR)
  add_compile_options(-Werror)
endif()

option(SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
