// tonegen's command line, whatever it holds. A request that is accepted
// lies within the ranges that keep the generator sane: its first samples
// come out as many as asked, each within full scale, and its file size is
// a number of whole samples. A refused one always says why.
//
// Input: the arguments, one a line.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_arguments.h"
#include "tools/signal_generator/command_line.h"
#include "tools/signal_generator/sample_encoding.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fails: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> arguments = FuzzArguments("tonegen", data, size);
  std::vector<const char*> argv;
  for (const std::string& each : arguments) argv.push_back(each.c_str());

  TonegenRequest request;
  std::string error;
  if (!ParseTonegenCommandLine(static_cast<int>(argv.size()), argv.data(), &request, &error)) {
    Require(!error.empty(), "a refusal says why");
    return 0;
  }
  if (request.action != TonegenRequest::Action::kWrite) return 0;
  const ToneSignalOptions& options = request.options;
  Require(options.sampleRate >= 8000 && options.sampleRate <= 384000, "the rate is sane");
  Require(!request.bytes.empty() && !request.outputPath.empty(), "bytes and a file are given");

  ToneSignal signal(request.bytes, options);
  Require(signal.Size() > 0, "a signal with bytes has samples");
  const std::uint64_t header = FileHeader(request.format, signal.Size()).size();
  const std::uint64_t perSample = FileBytes(request.format, 1) - header;
  Require(FileBytes(request.format, signal.Size()) == header + perSample * signal.Size(),
          "the file holds whole samples");
  std::vector<double> samples(4096);
  const std::size_t made = signal.Next(samples.data(), samples.size());
  Require(made == std::min<std::uint64_t>(samples.size(), signal.Size()), "as many as asked");
  for (std::size_t n = 0; n < made; ++n) {
    Require(std::isfinite(samples[n]) && std::abs(samples[n]) <= 1.0, "within full scale");
  }
  return 0;
}
