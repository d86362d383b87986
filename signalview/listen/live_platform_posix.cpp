#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "signalview/listen/live_platform.h"

namespace live_platform {

namespace {

constexpr std::size_t kLargestRead = 1 << 16;

std::atomic<bool> stopAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Waits for `fd` to be readable: kData when it is.
LiveInput::Got WaitFor(int fd, int waitMs, std::string* message) {
  pollfd watched{fd, POLLIN, 0};
  const int ready = poll(&watched, 1, waitMs);
  if (ready > 0) return LiveInput::Got::kData;
  if (ready == 0 || errno == EINTR) return LiveInput::Got::kNothingYet;
  *message = std::string("cannot wait for input: ") + std::strerror(errno);
  return LiveInput::Got::kFailed;
}

// A stream read as it comes: kEnded at its end.
LiveInput::Got ReadStream(int fd, int waitMs, std::vector<std::uint8_t>* bytes,
                          std::string* message) {
  const LiveInput::Got ready = WaitFor(fd, waitMs, message);
  if (ready != LiveInput::Got::kData) return ready;
  const std::size_t had = bytes->size();
  bytes->resize(had + kLargestRead);
  const ssize_t got = read(fd, bytes->data() + had, kLargestRead);
  bytes->resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
  if (got > 0) return LiveInput::Got::kData;
  if (got == 0) return LiveInput::Got::kEnded;
  if (errno == EINTR || errno == EAGAIN) return LiveInput::Got::kNothingYet;
  *message = std::string("cannot read the input: ") + std::strerror(errno);
  return LiveInput::Got::kFailed;
}

class StandardInput final : public LiveInput {
 public:
  Got Read(int waitMs, std::vector<std::uint8_t>* bytes, std::string* message) override {
    return ReadStream(0, waitMs, bytes, message);
  }
};

class UdpInput final : public LiveInput {
 public:
  explicit UdpInput(int fd) : fd_(fd) {}
  ~UdpInput() override { close(fd_); }

  Got Read(int waitMs, std::vector<std::uint8_t>* bytes, std::string* message) override {
    const Got ready = WaitFor(fd_, waitMs, message);
    if (ready != Got::kData) return ready;
    const std::size_t had = bytes->size();
    bytes->resize(had + kLargestRead);
    const ssize_t got = recv(fd_, bytes->data() + had, kLargestRead, 0);
    bytes->resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got >= 0) return Got::kData;
    if (errno == EINTR || errno == EAGAIN) return Got::kNothingYet;
    *message = std::string("cannot receive datagrams: ") + std::strerror(errno);
    return Got::kFailed;
  }

 private:
  int fd_;
};

extern "C" void AskToStop(int signal) {
  if (stopAsked.exchange(true)) _exit(128 + signal);
}

}  // namespace

std::unique_ptr<LiveInput> OpenStandardInput() { return std::make_unique<StandardInput>(); }

std::unique_ptr<LiveInput> OpenUdp(const std::string& address, int port, std::string* message) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int looked = getaddrinfo(address.c_str(), service.c_str(), &hints, &found);
  if (looked != 0) {
    *message = "cannot find the address " + address + ": " + gai_strerror(looked);
    return nullptr;
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // Room for a second of datagrams while a block is decoded.
  const int room = 1 << 20;
  if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
  if (fd < 0 || bind(fd, found->ai_addr, found->ai_addrlen) != 0) {
    *message = "cannot listen on udp:" + address + ":" + service + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    freeaddrinfo(found);
    return nullptr;
  }
  freeaddrinfo(found);
  return std::make_unique<UdpInput>(fd);
}

bool OpenPipe(int* readEnd, int* writeEnd, std::string* message) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    *message = std::string("cannot start SoX: ") + std::strerror(errno);
    return false;
  }
  *readEnd = ends[0];
  *writeEnd = ends[1];
  return true;
}

LiveInput::Got ReadPipe(int readEnd, int waitMs, std::vector<std::uint8_t>* bytes,
                        std::string* message) {
  return ReadStream(readEnd, waitMs, bytes, message);
}

void ClosePipe(int end) { close(end); }

// A sound server hands a recording client two seconds at a time unless it
// asks for less; a frame is then shown that late. SoX asks for nothing, so
// its client library is told so.
void PrepareAudioInput() { setenv("PULSE_LATENCY_MSEC", "20", 0); }

const char* DefaultAudioDriver() { return "pulseaudio"; }

void StopOnSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action;
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

bool StopAsked() { return stopAsked; }

bool SyncToDisk(std::FILE* file) { return fdatasync(fileno(file)) == 0; }

std::tm UtcParts(std::time_t seconds) {
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return parts;
}

}  // namespace live_platform
