#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The file calls that SignalView makes on its descriptors, the same on
// every system: file_access_posix.cpp and file_access_win32.cpp hold them.
// On Windows a descriptor is the C runtime's over a handle, and names are
// UTF-8, opened as UTF-16.
namespace file_access {

// Opens an existing regular file for reading, not inherited by programs
// started; -1 when it cannot.
int OpenForReading(const std::string& path);

// The file's length in bytes; -1 when the system cannot tell it.
std::int64_t Length(int descriptor);

// Whether the descriptor is a regular file (no device, pipe or folder).
bool IsRegularFile(int descriptor);

// Reads up to `size` bytes from `offset` on, moving no position that
// another reader of the descriptor shares; the count, 0 at the end, -1 on a
// failure.
std::int64_t ReadAt(int descriptor, void* data, std::size_t size, std::int64_t offset);

// Writes all `size` bytes at the descriptor's position; false when the
// system refuses part of them.
bool WriteAll(int descriptor, const void* data, std::size_t size);

void Close(int descriptor);

}  // namespace file_access
