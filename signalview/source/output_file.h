#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writes a file that SignalView makes from a recording, in the safe form:
// a target that is the recording itself (under any name, through a link)
// is refused; the file is written under a temporary name in the target's
// folder, flushed to the disk and renamed to the target when complete, so
// that a failure leaves the target as it was. `write` writes the contents
// and returns false when it fails. On failure the temporary file is
// removed and `message` says why.
bool WriteOutputFile(const std::string& target, const std::string& recording,
                     const std::function<bool(std::FILE*)>& write, std::string* message);
