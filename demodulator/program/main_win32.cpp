#include "demodulator/program/demodulator.h"

// File names arrive as UTF-16.
int wmain(int argc, wchar_t** argv) { return RunDemodulator(argc, argv); }
