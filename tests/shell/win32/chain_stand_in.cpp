// Stands in for a program of the decoding chain in the window's tests:
// copied under the name of the program (sox.exe, Demodulator.exe,
// decoder_demo.exe), it notes "NAME started" in ran.txt in the current
// folder, waits until a file named "go" is there (20 seconds at most), notes
// "NAME ended" and ends with code 0.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring OwnName() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  return name.substr(0, name.rfind(L'.'));
}

void Note(const std::wstring& what) {
  std::FILE* const file = _wfopen(L"ran.txt", L"ab");
  if (file == nullptr) return;
  std::fprintf(file, "%ls\n", what.c_str());
  std::fclose(file);
}

}  // namespace

int main() {
  const std::wstring name = OwnName();
  Note(name + L" started");
  for (int i = 0; i < 2000 && GetFileAttributesW(L"go") == INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
  Note(name + L" ended");
  return 0;
}
