#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "signalview/listen/live_platform.h"

namespace live_platform {

namespace {

constexpr DWORD kLargestRead = 1 << 16;

std::atomic<bool> stopAsked{false};

std::string SystemMessage(const char* what, DWORD error) {
  return std::string(what) + " (error " + std::to_string(error) + ")";
}

// A pipe, a file or a console read as it comes: a pipe is looked at until
// it holds something, the others are read at once.
LiveInput::Got ReadHandle(HANDLE handle, int waitMs, std::vector<std::uint8_t>* bytes,
                          std::string* message) {
  DWORD wanted = kLargestRead;
  if (GetFileType(handle) == FILE_TYPE_PIPE) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
      DWORD available = 0;
      if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE) return LiveInput::Got::kEnded;
        *message = SystemMessage("cannot read the input", error);
        return LiveInput::Got::kFailed;
      }
      if (available > 0) {
        wanted = available < wanted ? available : wanted;
        break;
      }
      if (std::chrono::steady_clock::now() >= end) return LiveInput::Got::kNothingYet;
      Sleep(5);
    }
  } else if (GetFileType(handle) == FILE_TYPE_CHAR &&
             WaitForSingleObject(handle, static_cast<DWORD>(waitMs)) != WAIT_OBJECT_0) {
    return LiveInput::Got::kNothingYet;
  }
  const std::size_t had = bytes->size();
  bytes->resize(had + wanted);
  DWORD got = 0;
  const BOOL read = ReadFile(handle, bytes->data() + had, wanted, &got, nullptr);
  bytes->resize(had + got);
  if (read && got > 0) return LiveInput::Got::kData;
  if (read || GetLastError() == ERROR_BROKEN_PIPE) return LiveInput::Got::kEnded;
  *message = SystemMessage("cannot read the input", GetLastError());
  return LiveInput::Got::kFailed;
}

class StandardInput final : public LiveInput {
 public:
  Got Read(int waitMs, std::vector<std::uint8_t>* bytes, std::string* message) override {
    return ReadHandle(GetStdHandle(STD_INPUT_HANDLE), waitMs, bytes, message);
  }
};

class UdpInput final : public LiveInput {
 public:
  explicit UdpInput(SOCKET socket) : socket_(socket) {}
  ~UdpInput() override {
    closesocket(socket_);
    WSACleanup();
  }

  Got Read(int waitMs, std::vector<std::uint8_t>* bytes, std::string* message) override {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    timeval wait{waitMs / 1000, (waitMs % 1000) * 1000};
    const int ready = select(0, &readable, nullptr, nullptr, &wait);
    if (ready == 0) return Got::kNothingYet;
    if (ready < 0) {
      *message = SystemMessage("cannot wait for datagrams", static_cast<DWORD>(WSAGetLastError()));
      return Got::kFailed;
    }
    const std::size_t had = bytes->size();
    bytes->resize(had + kLargestRead);
    const int got = recv(socket_, reinterpret_cast<char*>(bytes->data() + had),
                         static_cast<int>(kLargestRead), 0);
    bytes->resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got >= 0) return Got::kData;
    // A datagram larger than the buffer, or an answer to one sent: none.
    const int error = WSAGetLastError();
    if (error == WSAEMSGSIZE || error == WSAECONNRESET) return Got::kNothingYet;
    *message = SystemMessage("cannot receive datagrams", static_cast<DWORD>(error));
    return Got::kFailed;
  }

 private:
  SOCKET socket_;
};

BOOL WINAPI AskToStop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  if (stopAsked.exchange(true)) ExitProcess(130);
  return TRUE;
}

}  // namespace

std::unique_ptr<LiveInput> OpenStandardInput() { return std::make_unique<StandardInput>(); }

std::unique_ptr<LiveInput> OpenUdp(const std::string& address, int port, std::string* message) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
    *message = "cannot use the network";
    return nullptr;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0) {
    *message = "cannot find the address " + address;
    WSACleanup();
    return nullptr;
  }
  const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  const int room = 1 << 20;
  if (socket != INVALID_SOCKET) {
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&room), sizeof room);
  }
  if (socket == INVALID_SOCKET ||
      bind(socket, found->ai_addr, static_cast<int>(found->ai_addrlen)) != 0) {
    *message = SystemMessage(("cannot listen on udp:" + address + ":" + service).c_str(),
                             static_cast<DWORD>(WSAGetLastError()));
    if (socket != INVALID_SOCKET) closesocket(socket);
    freeaddrinfo(found);
    WSACleanup();
    return nullptr;
  }
  freeaddrinfo(found);
  return std::make_unique<UdpInput>(socket);
}

bool OpenPipe(int* readEnd, int* writeEnd, std::string* message) {
  int ends[2];
  if (_pipe(ends, 1 << 16, _O_BINARY | _O_NOINHERIT) != 0) {
    *message = "cannot start SoX";
    return false;
  }
  *readEnd = ends[0];
  *writeEnd = ends[1];
  return true;
}

LiveInput::Got ReadPipe(int readEnd, int waitMs, std::vector<std::uint8_t>* bytes,
                        std::string* message) {
  return ReadHandle(reinterpret_cast<HANDLE>(_get_osfhandle(readEnd)), waitMs, bytes, message);
}

void ClosePipe(int end) { _close(end); }

void PrepareAudioInput() {}

const char* DefaultAudioDriver() { return "waveaudio"; }

void StopOnSignals() { SetConsoleCtrlHandler(AskToStop, TRUE); }

bool StopAsked() { return stopAsked; }

bool SyncToDisk(std::FILE* file) {
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != 0;
}

std::tm UtcParts(std::time_t seconds) {
  std::tm parts{};
  gmtime_s(&parts, &seconds);
  return parts;
}

}  // namespace live_platform
