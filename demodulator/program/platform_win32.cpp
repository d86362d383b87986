// The demodulator's system layer for Windows.
//
// File names are UTF-16 from the wide entry point through to CreateFileW.
// Both files are opened with a share mode of none: while the demodulator
// runs no other process can open them, and naming the source again as the
// target makes the target's creation fail.

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <string>

#include "demodulator/program/platform.h"

namespace platform {

namespace {

int lastError = 0;

// Console text on its way out, as the text stream would hand it on (CR
// added before each LF), in whole pieces of one WriteFile each: the text
// stream itself would cut them into pieces of about a kilobyte.
char piece[64 * 1024];
std::size_t pieceUsed = 0;
bool eachTextAtOnce = false;

void FlushPiece() {
  if (pieceUsed == 0) return;
  DWORD written = 0;
  // Text that nobody can take (a closed pipe) is dropped.
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), piece, static_cast<DWORD>(pieceUsed), &written,
            nullptr);
  pieceUsed = 0;
}

void AddToPiece(const char* text) {
  for (; *text != '\0'; ++text) {
    if (pieceUsed + 2 > sizeof piece) FlushPiece();
    if (*text == '\n') piece[pieceUsed++] = '\r';
    piece[pieceUsed++] = *text;
  }
  if (eachTextAtOnce) FlushPiece();
}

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

// Files here are handles, which never take the place of a standard stream.
void OpenStandardStreams() {}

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

void PaceConsole(FileHandle source) {
  eachTextAtOnce = GetFileType(AsHandle(source)) != FILE_TYPE_DISK;
}

// Standard output is a text stream: each LF goes out as CR LF, so the
// program's own CR LF line ends arrive as CR CR LF when redirected. A text
// that names a file is made in UTF-16 and turned into the characters of
// the C runtime's stream, one character at a time, as the stream turns
// them; a character that it cannot carry becomes "?" (the stream would stop
// the whole text there). Every other text is ASCII. Both join the piece.
void Print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  if (std::strstr(format, "%s") != nullptr) {
    wchar_t wideFormat[kWideFormatSize];
    WidenFormat(format, wideFormat);
    // Room for the format and two names of the longest that CreateFileW takes.
    static wchar_t wide[kWideFormatSize + 2 * 32768];
    const int length = std::vswprintf(wide, std::size(wide), wideFormat, arguments);
    std::string text;
    for (int k = 0; k < length; ++k) {
      char bytes[MB_LEN_MAX];
      const int size = std::wctomb(bytes, wide[k]);
      if (size > 0) {
        text.append(bytes, static_cast<std::size_t>(size));
      } else {
        text += '?';
        // The two halves of a character beyond the first plane are one character.
        if (wide[k] >= 0xD800 && wide[k] < 0xDC00 && k + 1 < length && wide[k + 1] >= 0xDC00 &&
            wide[k + 1] < 0xE000) {
          ++k;
        }
      }
    }
    AddToPiece(text.c_str());
  } else {
    char text[kWideFormatSize];  // numbers only: within the size of the format
    std::vsnprintf(text, sizeof text, format, arguments);
    AddToPiece(text);
  }
  va_end(arguments);
}

void Write(const char* text) { AddToPiece(text); }

// The wait is the last action on every path, so nothing is left in the
// piece at exit.
void ReadCharacter() {
  FlushPiece();
  std::getwchar();
}

}  // namespace platform
