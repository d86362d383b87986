#include "common/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The reason of the first write that failed: stdio keeps only that one
// failed, and errno changes with every call after it.
int firstWriteError = 0;

}  // namespace

void WriteStandardOutput(const std::string& text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && firstWriteError == 0) {
    firstWriteError = errno;
  }
}

bool CloseStandardOutput(const char* program) {
  errno = 0;
  // What a failed write left behind shows in the error flag; a full disk
  // may show only when the last piece goes out, or at the close.
  const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  const int error = firstWriteError != 0 ? firstWriteError : errno;
  if (std::fclose(stdout) == 0 && flushed) return true;
  std::fprintf(stderr, "%s: cannot write the standard output: %s\n", program,
               std::strerror(error != 0 ? error : errno));
  return false;
}
