// SignalView's host on Windows: SoX through pipes, files deleted on close,
// and the console's Ctrl+C, Ctrl+Break and close, which end the program at
// once as the signals do on Linux.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "common/command_line.h"
#include "common/program_folders.h"
#include "common/utf16_win32.h"
#include "signalview/source/host.h"
#include "signalview/source/sox_output.h"

namespace host {

namespace {

// The SoX processes that are running, each slot a process handle or null,
// so that the console handler can end them.
// An archive runs one SoX on each core.
std::atomic<HANDLE> runningSox[256];

int NoteRunning(HANDLE process) {
  for (int slot = 0; slot < static_cast<int>(std::size(runningSox)); ++slot) {
    HANDLE free = nullptr;
    if (runningSox[slot].compare_exchange_strong(free, process)) return slot;
  }
  return -1;
}

// How many SoX are being started and not yet noted: the console handler
// waits them out, a moment, as it would otherwise miss one that it could
// not end (a SoX started suspended would wait for ever).
std::atomic<int> soxStarting{0};

void NoteEnded(int slot) {
  if (slot >= 0) runningSox[slot] = nullptr;
}

// The files being written under a temporary name, so that the console
// handler can remove them. The handler runs on a thread of its own: one
// that finds a slot kCreating waits out the creation, a moment.
enum NameState : int { kFree, kCreating, kHeld };
struct TemporaryName {
  std::atomic<int> state{kFree};
  std::wstring path;  // set while kCreating, read only while kHeld
};
TemporaryName temporaryNames[4];

// Every SoX belongs to this job, which ends them when SignalView ends in
// any way at all, even one that runs no handler of its own.
HANDLE SoxJob() {
  static const HANDLE job = [] {
    const HANDLE made = CreateJobObjectW(nullptr, nullptr);
    if (made == nullptr) return made;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return made;
  }();
  return job;
}

// The exit status for each console event, as a signal's 128 + its number:
// Ctrl+C is SIGINT's, closing the console SIGHUP's, Ctrl+Break SIGTERM's.
DWORD ExitStatusFor(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return 128 + 2;
    case CTRL_BREAK_EVENT:
      return 128 + 15;
    default:
      return 128 + 1;
  }
}

BOOL WINAPI EndAtOnce(DWORD event) {
  while (soxStarting.load() > 0) {
  }
  for (const std::atomic<HANDLE>& slot : runningSox) {
    const HANDLE process = slot.load();
    if (process != nullptr) TerminateProcess(process, 1);
  }
  for (const TemporaryName& name : temporaryNames) {
    int state = name.state.load();
    while (state == kCreating) state = name.state.load();
    // The file is open with delete sharing: it goes when its handle closes,
    // at the end of this process.
    if (state == kHeld) DeleteFileW(name.path.c_str());
  }
  TerminateProcess(GetCurrentProcess(), ExitStatusFor(event));
  return TRUE;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// sox.exe beside SignalView or in a folder of PATH, never in the current
// folder; "" when there is none.
std::wstring FindSox() {
  for (const std::string& folder : ProgramFolders()) {
    std::wstring candidate = ToUtf16(folder);
    if (!candidate.empty() && candidate.back() != L'\\' && candidate.back() != L'/') candidate += L'\\';
    candidate += L"sox.exe";
    if (IsFile(candidate)) return candidate;
  }
  return {};
}

// A pipe whose reading end this process reads with overlapped calls and
// whose writing end a child inherits.
struct Pipe {
  HANDLE read = INVALID_HANDLE_VALUE;
  HANDLE write = INVALID_HANDLE_VALUE;
  ~Pipe() {
    if (read != INVALID_HANDLE_VALUE) CloseHandle(read);
    CloseWrite();
  }
  void CloseWrite() {
    if (write != INVALID_HANDLE_VALUE) CloseHandle(write);
    write = INVALID_HANDLE_VALUE;
  }
  bool Make() {
    static std::atomic<unsigned> counter{0};
    const std::wstring name = L"\\\\.\\pipe\\signalview-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(counter++);
    read = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED |
                                              FILE_FLAG_FIRST_PIPE_INSTANCE,
                            PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 1 << 16, 0,
                            nullptr);
    if (read == INVALID_HANDLE_VALUE) return false;
    write = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    return write != INVALID_HANDLE_VALUE;
  }
};

// Inheritable handles exist only while one child is being started, so that
// no other child started meanwhile gets them.
std::mutex startingChild;

// Starts SoX, suspended until it is in the job and noted for the console
// handler, with standard input empty and its standard output and error on
// the given handles. Whether it started; *slot is its note.
bool StartSox(const std::wstring& program, const std::vector<std::string>& arguments,
              HANDLE output, HANDLE error, PROCESS_INFORMATION* started, int* slot) {
  std::string line = "sox";
  for (const std::string& argument : arguments) line += " " + QuoteArgument(argument);
  std::wstring commandLine = ToUtf16(line);  // CreateProcessW may write into it
  std::lock_guard<std::mutex> lock(startingChild);
  ++soxStarting;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherited, OPEN_EXISTING, 0, nullptr);
  SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  SetHandleInformation(error, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  const bool made = input != INVALID_HANDLE_VALUE &&
                    CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                   CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                                   started);
  SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(error, HANDLE_FLAG_INHERIT, 0);
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (made) {
    if (SoxJob() != nullptr) AssignProcessToJobObject(SoxJob(), started->hProcess);
    *slot = NoteRunning(started->hProcess);
  }
  --soxStarting;
  if (!made) return false;
  ResumeThread(started->hThread);
  CloseHandle(started->hThread);
  return true;
}

// The exit code of a SoX that StartSox started; its handle is closed.
DWORD WaitForSox(HANDLE process, int slot) {
  WaitForSingleObject(process, INFINITE);
  NoteEnded(slot);
  DWORD code = 1;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return code;
}

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

// Writes all of `size` bytes at `*offset`, which it moves on.
bool WriteAllAt(HANDLE file, const char* data, DWORD size, std::uint64_t* offset) {
  while (size > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(*offset);
    at.OffsetHigh = static_cast<DWORD>(*offset >> 32);
    DWORD written = 0;
    if (!WriteFile(file, data, size, &written, &at) || written == 0) return false;
    data += written;
    size -= written;
    *offset += written;
  }
  return true;
}

// The system's reason for the last failure, as one line.
std::string LastError() {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason(text != nullptr ? text : L"", length);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.'))
    reason.pop_back();
  return FromUtf16(reason);
}

}  // namespace

int MakeUnnamedFile() {
  std::wstring folder(MAX_PATH + 1, L'\0');
  const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  folder.resize(length > 0 && length < folder.size() ? length : 0);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring path = folder + L"signalview-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(counter++) + L".tmp";
    // The system removes it when its last handle closes, however the
    // program ends; it has a name, but nobody else can open it meanwhile.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return -1;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (descriptor < 0) CloseHandle(file);
    return descriptor;
  }
  return -1;
}

bool ErrorIsTerminal() { return _isatty(2) != 0; }

// Windows has no limit on a program's address space of its own.
void FitMemoryLimit() {}

// Windows has no small limit on a program's handles.
int FreeDescriptors(int wanted) { return wanted; }

void EndOnSignals() { SetConsoleCtrlHandler(EndAtOnce, TRUE); }

FileRemovedOnSignal::~FileRemovedOnSignal() { LetGo(); }

int FileRemovedOnSignal::Create(const std::string& path) {
  LetGo();
  int error = EBUSY;
  int descriptor = -1;
  // Never short of slots while SignalView writes one file at a time.
  for (int slot = 0; slot < static_cast<int>(std::size(temporaryNames)); ++slot) {
    int free = kFree;
    if (!temporaryNames[slot].state.compare_exchange_strong(free, kCreating)) continue;
    TemporaryName& name = temporaryNames[slot];
    name.path = ToUtf16(path);
    // Delete sharing lets the console handler remove it while it is open.
    const HANDLE file = CreateFileW(name.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      error = GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES;
    } else {
      descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
      if (descriptor < 0) {
        CloseHandle(file);
        DeleteFileW(name.path.c_str());
        error = EMFILE;
      }
    }
    name.state = descriptor >= 0 ? kHeld : kFree;
    if (descriptor >= 0) slot_ = slot;
    break;
  }
  errno = descriptor >= 0 ? 0 : error;
  return descriptor;
}

void FileRemovedOnSignal::LetGo() {
  if (slot_ >= 0) temporaryNames[slot_].state = kFree;
  slot_ = -1;
}

bool SoxText(const std::vector<std::string>& arguments, std::string* text) {
  const std::wstring program = FindSox();
  SECURITY_ATTRIBUTES plain{sizeof plain, nullptr, FALSE};
  HANDLE read = INVALID_HANDLE_VALUE;
  HANDLE write = INVALID_HANDLE_VALUE;
  if (program.empty() || !CreatePipe(&read, &write, &plain, 0)) return false;
  PROCESS_INFORMATION started{};
  int slot = -1;
  const bool running = StartSox(program, arguments, write, write, &started, &slot);
  CloseHandle(write);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) text->append(buffer, got);
  CloseHandle(read);
  return running && WaitForSox(started.hProcess, slot) == 0;
}

// An event that End sets and Run waits for beside SoX's output.
struct SoxRun::Stop {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

SoxRun::SoxRun() : stop_(std::make_unique<Stop>()) {}

SoxRun::~SoxRun() {
  if (stop_->event != nullptr) CloseHandle(stop_->event);
}

void SoxRun::End() { SetEvent(stop_->event); }

bool SoxRun::Run(const std::vector<std::string>& arguments, int output,
                 const std::function<void(double)>& progress, std::vector<std::string>* warnings,
                 std::string* message) {
  const std::wstring program = FindSox();
  if (program.empty()) {
    *message = "SoX (sox.exe) was found neither beside SignalView nor on PATH";
    return false;
  }
  Pipe pipes[2];  // SoX's messages, its samples
  if (stop_->event == nullptr || !pipes[0].Make() || !pipes[1].Make()) {
    *message = "cannot start SoX";
    return false;
  }
  // The samples go on at the end of what the file holds, each write at its
  // place: a reader of the same file moves the handle's own position.
  const HANDLE target = HandleOf(output);
  LARGE_INTEGER length{};
  GetFileSizeEx(target, &length);
  std::uint64_t offset = static_cast<std::uint64_t>(length.QuadPart);
  PROCESS_INFORMATION started{};
  int slot = -1;
  const bool running = StartSox(program, arguments, pipes[1].write, pipes[0].write, &started, &slot);
  pipes[0].CloseWrite();
  pipes[1].CloseWrite();
  if (!running) {
    *message = "cannot start " + FromUtf16(program);
    return false;
  }
  SoxOutput text(progress);
  bool ended = false;
  std::string keepFailure;
  struct Reading {
    OVERLAPPED overlapped{};
    std::vector<char> buffer = std::vector<char>(1 << 16);
    bool open = true;
  } readings[2];
  HANDLE events[3] = {stop_->event, CreateEventW(nullptr, TRUE, FALSE, nullptr),
                      CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  // Starts the next read of pipe k; false once it has ended.
  const auto startRead = [&](int k) {
    Reading& r = readings[k];
    r.overlapped = OVERLAPPED{};
    r.overlapped.hEvent = events[k + 1];
    ResetEvent(events[k + 1]);
    if (ReadFile(pipes[k].read, r.buffer.data(), static_cast<DWORD>(r.buffer.size()), nullptr,
                 &r.overlapped) ||
        GetLastError() == ERROR_IO_PENDING) {
      return true;
    }
    r.open = false;
    return false;
  };
  for (int k = 0; k < 2; ++k) startRead(k);
  while (readings[0].open || readings[1].open) {
    HANDLE waited[3];
    int which[3];
    DWORD count = 0;
    waited[count] = events[0];
    which[count++] = -1;
    for (int k = 0; k < 2; ++k) {
      if (!readings[k].open) continue;
      waited[count] = events[k + 1];
      which[count++] = k;
    }
    const DWORD woke = WaitForMultipleObjects(count, waited, FALSE, INFINITE);
    if (woke >= WAIT_OBJECT_0 + count) break;
    const int k = which[woke - WAIT_OBJECT_0];
    if (k < 0) {
      // SoX's samples are thrown away: nothing of them needs finishing.
      TerminateProcess(started.hProcess, 1);
      ended = true;
      break;
    }
    DWORD got = 0;
    if (!GetOverlappedResult(pipes[k].read, &readings[k].overlapped, &got, FALSE) &&
        GetLastError() != ERROR_MORE_DATA) {
      readings[k].open = false;  // SoX has closed it
      continue;
    }
    if (k == 0) {
      text.Add(readings[k].buffer.data(), got);
    } else if (!WriteAllAt(target, readings[k].buffer.data(), got, &offset)) {
      keepFailure = "cannot keep the converted samples: " + LastError();
      TerminateProcess(started.hProcess, 1);
      break;
    }
    startRead(k);
  }
  // A read still pending is called off before its buffer goes.
  for (int k = 0; k < 2; ++k) {
    if (!readings[k].open) continue;
    DWORD got = 0;
    CancelIoEx(pipes[k].read, &readings[k].overlapped);
    GetOverlappedResult(pipes[k].read, &readings[k].overlapped, &got, TRUE);
  }
  CloseHandle(events[1]);
  CloseHandle(events[2]);
  const DWORD code = WaitForSox(started.hProcess, slot);
  if (ended) {
    *message = "SoX was ended before it had finished";
    return false;
  }
  *warnings = text.warnings();
  if (!keepFailure.empty()) {
    *message = keepFailure;
    return false;
  }
  *message = text.Message();
  return code == 0;
}

}  // namespace host
