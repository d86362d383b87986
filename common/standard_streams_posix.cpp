#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/standard_streams.h"

void OpenStandardStreams() {
  for (int stream = 0; stream <= 2; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one: the streams below it are open.
    [[maybe_unused]] const int opened = open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
  }
}
