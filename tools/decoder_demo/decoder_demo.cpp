// Stand-in for the outside beacon decoder, so that the decoding chain runs
// end to end: started without arguments, it turns raw_beacon_data.bin in the
// current folder into beacon.txt, one line per frame.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "common/bad_arguments.h"
#include "common/standard_streams.h"
#include "common/write_signals.h"
#include "tools/decoder_demo/beacon_text.h"

namespace {

const char kUsage[] =
    "usage: decoder_demo              raw_beacon_data.bin in the current folder into beacon.txt\n"
    "       decoder_demo --help | --version\n";

const char kInputName[] = "raw_beacon_data.bin";
const char kOutputName[] = "beacon.txt";
// Written in full first and then renamed over the output, so that a failed
// run never leaves half a beacon.txt behind.
const char kPartialOutputName[] = "beacon.txt.partial";

// A missing input is an error like any other: a run whose demodulator
// wrote nothing must not end with a beacon.txt that looks like a result.
bool ReadInput(std::vector<std::uint8_t>& data) {
  std::ifstream input(kInputName, std::ios::binary);
  if (!input.is_open()) return false;
  char chunk[65536];
  while (input.read(chunk, sizeof chunk) || input.gcount() > 0) {
    data.insert(data.end(), chunk, chunk + input.gcount());
  }
  return !input.bad();
}

bool WriteLines(const std::vector<std::uint8_t>& data) {
  std::ofstream output(kPartialOutputName, std::ios::binary | std::ios::trunc);
  WriteBeaconText(data, output);
  output.close();
  return !output.fail();
}

}  // namespace

int main(int argc, char** argv) {
  OpenStandardStreams();
  FailWritesInsteadOfSignals();
  // It takes no arguments: anything but these is refused, so that nothing
  // meant for another program passes for a run.
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kUsage;
    return CloseStandardOutput("decoder_demo") ? 0 : 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "decoder_demo " BEACON_DECODER_VERSION "\n";
    return CloseStandardOutput("decoder_demo") ? 0 : 1;
  }
  if (argc > 1) {
    return RefuseArguments("decoder_demo", std::string("unknown option: ") + argv[1], kUsage);
  }
  std::vector<std::uint8_t> data;
  if (!ReadInput(data)) {
    std::cerr << "decoder_demo: cannot read " << kInputName << "\n";
    return 1;
  }
  std::error_code error;
  if (!WriteLines(data)) {
    std::filesystem::remove(kPartialOutputName, error);
    std::cerr << "decoder_demo: cannot write " << kOutputName << "\n";
    return 1;
  }
  std::filesystem::rename(kPartialOutputName, kOutputName, error);
  if (error) {
    std::filesystem::remove(kPartialOutputName, error);
    std::cerr << "decoder_demo: cannot replace " << kOutputName << "\n";
    return 1;
  }
  return 0;
}
