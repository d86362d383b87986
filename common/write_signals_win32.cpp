#include "common/write_signals.h"

// Windows ends no program for a refused write: the write fails.
void FailWritesInsteadOfSignals() {}
