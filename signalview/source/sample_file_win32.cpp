#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "signalview/source/file_access.h"
#include "signalview/source/sample_file.h"

bool SampleFile::Open(const std::string& path) {
  const int descriptor = file_access::OpenForReading(path);
  if (descriptor < 0) return false;
  if (Adopt(descriptor)) return true;
  file_access::Close(descriptor);
  return false;
}

bool SampleFile::OpenSameFile(const SampleFile& other) {
  if (other.descriptor_ < 0) return false;
  // A second handle of the same open file: a file without a name (deleted
  // on close) can be reached no other way.
  HANDLE copy = nullptr;
  const HANDLE process = GetCurrentProcess();
  if (!DuplicateHandle(process, reinterpret_cast<HANDLE>(_get_osfhandle(other.descriptor_)),
                       process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return false;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(copy);
    return false;
  }
  if (Adopt(descriptor)) return true;
  file_access::Close(descriptor);
  return false;
}

