/* What liquid-dsp's configure script finds on 64-bit Windows with
   mingw-w64: a 4-byte int, no FFTW, no libfec. */
#ifndef LIQUID_CONFIG_H
#define LIQUID_CONFIG_H
#define SIZEOF_INT 4
#endif
