// Stands in for sox.exe under Wine, where no Windows SoX is at hand: it
// gives, for a command line that the real SoX was run with on Linux
// (sox_recorder.sh), what SoX did then: its standard output and error,
// byte for byte, and its exit status. The replies lie in the folder
// sox-replies beside this program. A command line with no reply ends with
// a message and exit status 2.
//
// With a file named "hold" in that folder it writes the first half of the
// standard output and then waits until it is ended, as a long conversion
// would.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), length, nullptr, nullptr);
  return converted;
}

bool ReadWhole(const std::wstring& path, std::string* bytes) {
  std::FILE* const file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) return false;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, got);
  std::fclose(file);
  return true;
}

void WriteAll(std::FILE* stream, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fflush(stream);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::string arguments;
  for (int k = 1; k < argc; ++k) arguments += Utf8(argv[k]) + "\n";
  std::wstring folder(MAX_PATH, L'\0');
  folder.resize(GetModuleFileNameW(nullptr, folder.data(), MAX_PATH));
  folder = folder.substr(0, folder.find_last_of(L'\\') + 1) + L"sox-replies\\";
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"*.args").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    std::fputs("sox replay: no replies\n", stderr);
    return 2;
  }
  std::wstring run;
  do {
    std::string recorded;
    if (ReadWhole(folder + found.cFileName, &recorded) && recorded == arguments) {
      const std::wstring name = found.cFileName;
      run = folder + name.substr(0, name.size() - 5);
      break;
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::string out;
  std::string err;
  std::string status;
  if (run.empty() || !ReadWhole(run + L".out", &out) || !ReadWhole(run + L".err", &err) ||
      !ReadWhole(run + L".status", &status)) {
    std::fprintf(stderr, "sox replay: no reply for:\n%s", arguments.c_str());
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (GetFileAttributesW((folder + L"hold").c_str()) != INVALID_FILE_ATTRIBUTES) {
    WriteAll(stdout, out.substr(0, out.size() / 2));
    Sleep(INFINITE);
  }
  WriteAll(stdout, out);
  WriteAll(stderr, err);
  return std::atoi(status.c_str());
}
