// tonegen: writes a two-tone test recording for the demodulator.

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/bad_arguments.h"
#include "common/standard_streams.h"
#include "common/write_signals.h"
#include "tools/signal_generator/command_line.h"
#include "tools/signal_generator/sample_encoding.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

constexpr int kWriteFailed = 1;
constexpr int kBadArguments = 2;
// Samples made and written at a time: memory stays the same whatever the
// length of the recording.
constexpr std::size_t kBlockSamples = 1 << 16;

int WriteFailed(const std::string& what, int error) {
  std::fprintf(stderr, "tonegen: cannot write %s: %s\n", what.c_str(), std::strerror(error));
  return kWriteFailed;
}

// Text for standard output, which counts as written only once it is out.
int Print(const char* text) {
  std::fputs(text, stdout);
  if (std::fflush(stdout) != 0) return WriteFailed("the standard output", errno);
  return 0;
}

// A recording that could not be written in full is not left behind as a
// file that passes for one; a device or a pipe keeps what it got.
void RemovePartialOutput(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return;
  std::filesystem::remove(std::filesystem::canonical(path, error), error);
}

int WriteRecording(const TonegenRequest& request) {
  ToneSignal signal(request.bytes, request.options);
  const std::uint64_t fileBytes = FileBytes(request.format, signal.Size());
  if (fileBytes > std::numeric_limits<std::uint32_t>::max()) {
    std::fprintf(stderr,
                 "tonegen: the recording would take %" PRIu64
                 " bytes; at most 4294967295 (4 GiB) can be written\n",
                 fileBytes);
    return kBadArguments;
  }
  std::FILE* file = std::fopen(request.outputPath.c_str(), "wb");
  if (file == nullptr) return WriteFailed(request.outputPath, errno);
  std::vector<std::uint8_t> bytes = FileHeader(request.format, signal.Size());
  std::vector<double> samples(kBlockSamples);
  int error = 0;
  for (;;) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      error = errno;
      break;
    }
    bytes.clear();
    const std::size_t made = signal.Next(samples.data(), samples.size());
    if (made == 0) break;
    AppendSamples(request.format, samples.data(), made, &bytes);
  }
  // A full disk may show only when the last piece goes out, at the close.
  if (error == 0 && std::fflush(file) != 0) error = errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error == 0) return 0;
  RemovePartialOutput(request.outputPath);
  return WriteFailed(request.outputPath, error);
}

}  // namespace

int main(int argc, char** argv) {
  OpenStandardStreams();
  FailWritesInsteadOfSignals();
  TonegenRequest request;
  std::string error;
  if (!ParseTonegenCommandLine(argc, argv, &request, &error)) {
    return RefuseArguments("tonegen", error, kTonegenUsage);
  }
  switch (request.action) {
    case TonegenRequest::Action::kHelp:
      return Print(kTonegenUsage);
    case TonegenRequest::Action::kVersion:
      return Print("tonegen " BEACON_DECODER_VERSION "\n");
    case TonegenRequest::Action::kWrite:
      break;
  }
  return WriteRecording(request);
}
