// The demodulator's system layer for Windows.
//
// File names are UTF-16 from the wide entry point through to CreateFileW.
// Both files are opened with a share mode of none: while the demodulator
// runs no other process can open them, and naming the source again as the
// target makes the target's creation fail.

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>

#include "demodulator.h"
#include "platform.h"

namespace platform {

namespace {

int lastError = 0;

HANDLE AsHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

FileHandle Opened(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) {
    lastError = static_cast<int>(GetLastError());
    return kNoFile;
  }
  return reinterpret_cast<FileHandle>(handle);
}

// Room for the longest format of the program, with an "l" added to each of
// its string conversions.
constexpr std::size_t kWideFormatSize = 256;

// The program's formats are ASCII, and their "%s" takes a wide name. In a
// wide format "%s" means a narrow string under C99 rules and a wide one
// under Microsoft's, so the wide conversion is spelt out as "%ls".
void WidenFormat(const char* format, wchar_t (&wide)[kWideFormatSize]) {
  std::size_t out = 0;
  bool inConversion = false;
  bool hasLength = false;
  // Stops two short of the end: one for an inserted "l", one for the zero.
  for (const char* in = format; *in != '\0' && out + 2 < kWideFormatSize; ++in) {
    const char c = *in;
    if (!inConversion) {
      inConversion = c == '%';
      hasLength = false;
    } else if (c == 'h' || c == 'l' || c == 'L' || c == 'j' || c == 'z' || c == 't') {
      hasLength = true;
    } else if ((c < '0' || c > '9') && c != '-' && c != '+' && c != ' ' && c != '#' && c != '.' &&
               c != '*') {
      if (c == 's' && !hasLength) wide[out++] = L'l';
      inConversion = false;
    }
    wide[out++] = static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  wide[out] = L'\0';
}

}  // namespace

FileHandle OpenSource(const NameChar* name) {
  return Opened(
      CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle CreateTarget(const NameChar* name) {
  return Opened(
      CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool Read(FileHandle file, void* buffer, std::uint32_t size, std::uint32_t* bytesRead) {
  DWORD got = 0;
  if (!ReadFile(AsHandle(file), buffer, size, &got, nullptr)) {
    lastError = static_cast<int>(GetLastError());
    *bytesRead = 0;
    return false;
  }
  *bytesRead = got;
  return true;
}

bool WriteByte(FileHandle file, std::uint8_t byte) {
  DWORD written = 0;
  if (!WriteFile(AsHandle(file), &byte, 1, &written, nullptr)) {
    lastError = static_cast<int>(GetLastError());
    return false;
  }
  if (written != 1) {
    lastError = ERROR_WRITE_FAULT;
    return false;
  }
  return true;
}

void Close(FileHandle file) { CloseHandle(AsHandle(file)); }

int LastError() { return lastError; }

// Standard output is a text stream: each LF goes out as CR LF, so the
// program's own CR LF line ends arrive as CR CR LF when redirected.
void Print(const char* format, ...) {
  wchar_t wideFormat[kWideFormatSize];
  WidenFormat(format, wideFormat);
  va_list arguments;
  va_start(arguments, format);
  std::vfwprintf(stdout, wideFormat, arguments);
  va_end(arguments);
}

void Write(const char* text) {
  // Widened a piece at a time, so that any length fits.
  wchar_t wide[kWideFormatSize];
  while (*text != '\0') {
    std::size_t length = 0;
    while (text[length] != '\0' && length + 1 < kWideFormatSize) {
      wide[length] = static_cast<wchar_t>(static_cast<unsigned char>(text[length]));
      ++length;
    }
    wide[length] = L'\0';
    std::fputws(wide, stdout);
    text += length;
  }
}

void ReadCharacter() {
  std::fflush(stdout);
  std::getwchar();
}

}  // namespace platform

int wmain(int argc, wchar_t** argv) { return RunDemodulator(argc, argv); }
