#pragma once

// Makes a write that the system refuses fail with its error, which the
// program reports and turns into its exit code, instead of ending the
// program by a signal: a write past the file-size limit (ulimit -f) fails
// with EFBIG, not SIGXFSZ; a write into a pipe that its reader has closed
// fails with EPIPE, not SIGPIPE. Called first thing in main. Programs
// started afterwards get the signals' defaults back
// (InitChildSignalDefaults).
// Nothing to do where the system has no such signals.
void FailWritesInsteadOfSignals();

#ifndef _WIN32
#include <spawn.h>

// Initialises posix_spawn attributes that give a child the defaults of the
// signals that FailWritesInsteadOfSignals ignores, as a shell gives them;
// the caller destroys them (posix_spawnattr_destroy).
void InitChildSignalDefaults(posix_spawnattr_t* attributes);
#endif
