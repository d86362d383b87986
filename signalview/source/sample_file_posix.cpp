#include <fcntl.h>
#include <unistd.h>

#include "signalview/source/sample_file.h"

bool SampleFile::Open(const std::string& path) {
  // Not blocking: a FIFO would wait for a writer before it could be refused.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return false;
  if (Adopt(descriptor)) return true;
  close(descriptor);
  return false;
}

bool SampleFile::OpenSameFile(const SampleFile& other) {
  if (other.descriptor_ < 0) return false;
  const int descriptor = fcntl(other.descriptor_, F_DUPFD_CLOEXEC, 0);
  if (Adopt(descriptor)) return true;
  if (descriptor >= 0) close(descriptor);
  return false;
}

