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
//   and then renamed onto the target only when all of it is written; a
//   target that is a symbolic link is followed, so that the file it names
//   is replaced, beside it, and the link stays;
// - a target that exists and is no regular file (a device, a FIFO, a pipe
//   as /dev/stdout) cannot be replaced and is written straight through,
//   from its first byte to its last, never sought back.
// On any failure the temporary file is removed and `message` says why; a
// signal that ends the program (host::EndOnSignals) removes it too.
// `write` returns false when it failed. Callers exit 1 on false.
bool WriteOutputFile(const std::string& target, const std::string& recording,
                     const std::function<bool(std::FILE*)>& write, std::string* message);

// Whether WriteOutputFile could write the target now, told before long work
// so that it is not done in vain: the same refusal, and a temporary file
// that can be made in the folder of the file replaced (removed again at
// once), or a non-regular target that this user may write, which is not
// opened: a FIFO's reader would take that for the end. False with the same
// message.
bool CheckOutputFile(const std::string& target, const std::string& recording, std::string* message);

// Whether the target is this program's standard output (/dev/stdout, or
// the file it is redirected to), so that text meant for standard output
// goes elsewhere and does not mix with the file.
bool IsStandardOutput(const std::string& target);
