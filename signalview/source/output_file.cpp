#include "signalview/source/output_file.h"

#include <cerrno>
#include <cstring>

#include "signalview/source/file_access.h"
#include "signalview/source/host.h"
#include "signalview/source/output_file_platform.h"

namespace {

// A new temporary file beside the file that replacing `target` replaces;
// -1 with errno set when there is none.
int CreateTemporary(const std::string& target, host::FileRemovedOnSignal* file,
                    std::string* replaced, std::string* temporary) {
  if (!output_platform::ReplacedFile(target, replaced)) return -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = output_platform::TemporaryName(*replaced, attempt);
    const int descriptor = file->Create(*temporary);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// Runs `write` on an open descriptor and closes it; errno tells why on false.
bool WriteAndClose(int descriptor, bool sync, const std::function<bool(std::FILE*)>& write) {
  std::FILE* const file = output_platform::OpenStream(descriptor);
  if (file == nullptr) {
    const int error = errno;
    file_access::Close(descriptor);
    errno = error;
    return false;
  }
  errno = 0;
  bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file) &&
                 (!sync || output_platform::SyncToDisk(file));
  const int error = errno;
  written = std::fclose(file) == 0 && written;
  if (error != 0) errno = error;
  return written;
}

bool Fail(const std::string& target, int error, std::string* message) {
  *message =
      "cannot write " + target + (error != 0 ? std::string(": ") + std::strerror(error) : "");
  return false;
}

bool RefuseRecording(const std::string& target, const std::string& recording,
                     std::string* message) {
  if (!output_platform::SameFile(target, recording)) return false;
  *message = "refusing to overwrite the recording: " + target;
  return true;
}

}  // namespace

bool WriteOutputFile(const std::string& target, const std::string& recording,
                     const std::function<bool(std::FILE*)>& write, std::string* message) {
  if (RefuseRecording(target, recording, message)) return false;
  if (output_platform::IsWrittenThrough(target)) {
    const int descriptor = output_platform::OpenWrittenThrough(target);
    if (descriptor < 0) return Fail(target, errno, message);
    if (!WriteAndClose(descriptor, false, write)) return Fail(target, errno, message);
    return true;
  }
  host::FileRemovedOnSignal file;
  std::string replaced;
  std::string temporary;
  const int descriptor = CreateTemporary(target, &file, &replaced, &temporary);
  if (descriptor < 0) return Fail(target, errno, message);
  if (!WriteAndClose(descriptor, true, write) || !output_platform::Replace(temporary, replaced)) {
    const int error = errno;
    output_platform::Remove(temporary);
    return Fail(target, error, message);
  }
  file.LetGo();
  return true;
}

bool CheckOutputFile(const std::string& target, const std::string& recording,
                     std::string* message) {
  if (RefuseRecording(target, recording, message)) return false;
  if (output_platform::IsWrittenThrough(target)) {
    return output_platform::MayWriteThrough(target) || Fail(target, errno, message);
  }
  host::FileRemovedOnSignal file;
  std::string replaced;
  std::string temporary;
  const int descriptor = CreateTemporary(target, &file, &replaced, &temporary);
  if (descriptor < 0) return Fail(target, errno, message);
  file_access::Close(descriptor);
  output_platform::Remove(temporary);
  return true;
}
