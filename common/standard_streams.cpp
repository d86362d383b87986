#include "common/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool CloseStandardOutput(const char* program) {
  errno = 0;
  // What a failed write left behind shows in the error flag; a full disk
  // may show only when the last piece goes out, or at the close.
  const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  const int error = errno;
  if (std::fclose(stdout) == 0 && flushed) return true;
  std::fprintf(stderr, "%s: cannot write the standard output: %s\n", program,
               std::strerror(error != 0 ? error : errno));
  return false;
}
