#pragma once

#include <cstdio>
#include <string>

// What writing an output file asks of the system, one form in
// output_file_posix.cpp and one in output_file_win32.cpp; output_file.cpp
// holds the rules over them. errno tells why wherever one fails.
namespace output_platform {

// The same file by identity, whatever the spelling of the names or the
// links on the way.
bool SameFile(const std::string& first, const std::string& second);

// The target exists and is no regular file on a disk (a device, a FIFO, a
// pipe as /dev/stdout), so it is written in place, never replaced.
bool IsWrittenThrough(const std::string& target);
int OpenWrittenThrough(const std::string& target);
// Whether this user may write such a target, told without handing a FIFO's
// reader an end of file.
bool MayWriteThrough(const std::string& target);

// The file that replacing `target` replaces: a symbolic link followed to
// the file it names, so that the link stays a link.
bool ReplacedFile(const std::string& target, std::string* replaced);

// The `attempt`th name for a temporary file beside `replaced`, hidden and
// of this process.
std::string TemporaryName(const std::string& replaced, int attempt);

std::FILE* OpenStream(int descriptor);
bool SyncToDisk(std::FILE* file);
bool Replace(const std::string& temporary, const std::string& replaced);
void Remove(const std::string& path);

}  // namespace output_platform
