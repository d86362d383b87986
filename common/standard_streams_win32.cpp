#include "common/standard_streams.h"

// Files here are handles, which never take the place of a standard stream,
// and a program started gets the standard handles it is given, open or not.
void OpenStandardStreams() {}
