#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writes a file that SignalView makes (a picture, a repaired recording) so
// that the recording it was made from is never lost and no half-written
// file is ever left behind:
// - a target that is the recording itself, by identity (the same device and
//   inode, whatever its spelling or the links on the way), is refused with
//   "refusing to overwrite the recording: <target>";
// - `write` fills a temporary file in the target's folder, which is synced
//   and then renamed onto the target only when all of it is written;
// - a target that exists and is no regular file (a device, a FIFO) cannot
//   be replaced and is written in place.
// On any failure the temporary file is removed and `message` says why; a
// signal that ends the program (host::EndOnSignals) removes it too.
// `write` returns false when it failed. Callers exit 1 on false.
bool WriteOutputFile(const std::string& target, const std::string& recording,
                     const std::function<bool(std::FILE*)>& write, std::string* message);

// Whether WriteOutputFile could write the target now, told before long work
// so that it is not done in vain: the same refusal, and a temporary file
// that can be made in the target's folder (removed again at once), or a
// non-regular target that opens for writing. False with the same message.
bool CheckOutputFile(const std::string& target, const std::string& recording, std::string* message);
