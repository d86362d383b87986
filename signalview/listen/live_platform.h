#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>


// What listening needs of the operating system: live_platform_posix.cpp
// and live_platform_win32.cpp hold it, and live_sox_input.cpp SoX's input
// over the pipe calls below. The rest of listening knows nothing of the
// system.
namespace live_platform {

// A source of bytes as they come: a stream (standard input, SoX's output)
// or datagrams.
class LiveInput {
 public:
  enum class Got { kData, kNothingYet, kEnded, kFailed };
  virtual ~LiveInput() = default;

  // Waits at most `waitMs` for input and appends what came to `bytes`: for
  // a datagram source one whole datagram. kNothingYet when the time passed
  // first; kFailed with the reason in `message`.
  virtual Got Read(int waitMs, std::vector<std::uint8_t>* bytes, std::string* message) = 0;
};

// Standard input as it is (a pipe, a file, a terminal).
std::unique_ptr<LiveInput> OpenStandardInput();

// Datagrams to `address` (an IPv4 address, or a name of this machine) and
// `port`; null, with the reason, when the socket cannot be bound.
std::unique_ptr<LiveInput> OpenUdp(const std::string& address, int port, std::string* message);

// What SoX writes to its standard output when run with these arguments;
// its end is the input's end. Null, with the reason, when SoX cannot start.
std::unique_ptr<LiveInput> OpenSox(const std::vector<std::string>& arguments,
                                   std::string* message);

// The pipe that SoX's output comes through, neither end inherited by
// programs started; false with the reason when the system refuses one.
bool OpenPipe(int* readEnd, int* writeEnd, std::string* message);
// Reads the pipe as LiveInput::Read does: kEnded once the write end is
// closed and all is read.
LiveInput::Got ReadPipe(int readEnd, int waitMs, std::vector<std::uint8_t>* bytes,
                        std::string* message);
void ClosePipe(int end);

// Sets what SoX's audio input needs in the environment it inherits.
void PrepareAudioInput();

// SoX's name for the system's audio input.
const char* DefaultAudioDriver();

// From the call on, SIGINT, SIGTERM and SIGHUP (Ctrl+C, a closed terminal)
// ask listening to stop, which StopAsked then tells; a second one ends the
// program at once.
void StopOnSignals();
bool StopAsked();

// Hands what was written to the file to the disk, so that a power loss
// keeps it. False when the system refuses.
bool SyncToDisk(std::FILE* file);

// The calendar time in UTC of a time in seconds since 1970.
std::tm UtcParts(std::time_t seconds);

}  // namespace live_platform
