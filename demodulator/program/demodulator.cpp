#include "demodulator/program/demodulator.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "demodulator/program/progress_line.h"
#include "demodulator/stages/block.h"
#include "demodulator/stages/stage_chain.h"

namespace {

using Name = std::basic_string<platform::NameChar>;

// The raw beacon data file: every byte in a write of its own; a failed
// write is reported and the run goes on.
class OutputFile final : public ByteSink {
 public:
  explicit OutputFile(platform::FileHandle handle) : handle_(handle) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Put(std::uint8_t byte) override {
    if (!platform::WriteByte(handle_, byte)) {
      platform::Print("Fehler beim Schreiben in Datei (%d)!\r\n", platform::LastError());
    }
  }

  void Close() { platform::Close(handle_); }

 private:
  platform::FileHandle handle_;
};

// The first `count` samples of a block read as bytes, turned from the file's
// little-endian order into the host's, in place.
void DecodeSamples([[maybe_unused]] std::int32_t* samples, [[maybe_unused]] std::size_t count) {
  // On a little-endian host the bytes are the samples already.
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
  for (std::size_t k = 0; k < count; ++k) {
    std::uint8_t sample[4];
    std::memcpy(sample, samples + k, 4);
    samples[k] = RawSample(sample);
  }
#endif
}

// Reads the source to its end, block by block, with one progress line per
// read. Only whole samples reach the stages; a sample split between two
// reads (as a pipe may deliver) is completed by the next read, and a partial
// sample at the very end is dropped.
void RunBlocks(platform::FileHandle source, OutputFile& output) {
  DemodulatorState state{};
  // Read straight into the samples; only whole ones are decoded.
  std::int32_t samples[kBlockSamples];
  std::uint8_t* const bytes = reinterpret_cast<std::uint8_t*>(samples);
  std::size_t carried = 0;
  std::uint64_t blockNumber = 0;
  std::uint64_t total = 0;
  char progress[kProgressLineSize];
  for (;;) {
    std::uint32_t bytesRead = 0;
    if (!platform::Read(source, bytes + carried, static_cast<std::uint32_t>(kBlockBytes - carried),
                        &bytesRead) ||
        bytesRead == 0) {
      break;
    }
    total += bytesRead;
    ++blockNumber;
    platform::Write(FormatProgressLine(progress, blockNumber, bytesRead, total));
    const std::size_t available = carried + bytesRead;
    const std::size_t count = available / 4;
    DecodeSamples(samples, count);
    ProcessBlock(state, samples, count, output);
    carried = available % 4;
    std::memmove(bytes, bytes + 4 * count, carried);
  }
}

}  // namespace

void PrintUsage() {
  static const char* const kRule =
      "----------------------------------------------------------------------\r\n";
  platform::Print("\r\n");
  platform::Print(kRule);
  platform::Print("Aufrufsyntax: Demodulator.exe <Quelle> <Ziel>\r\n");
  platform::Print("\r\n");
  platform::Print("Quelle:       Dateiname der Quelldatei (WAV-Format)\r\n");
  platform::Print("Ziel:         Dateiname der Ausgabe\r\n");
  platform::Print("Beachte:      Dateinamen mit Leerzeichen in Hochkommas einschliessen!\r\n");
  platform::Print(kRule);
  platform::Print("\r\n");
  platform::Print("Zum Beenden Taste <ENTER> druecken!\r\n");
  platform::ReadCharacter();
}

int RunDemodulator(int argc, const platform::NameChar* const* argv) {
  platform::OpenStandardStreams();
  if (argc != 3) {
    platform::Print("Argumente sind ungueltig!\r\n");
    PrintUsage();
    return -1;
  }
  // Names of any length are kept whole.
  const Name sourceName = argv[1];
  const Name targetName = argv[2];

  const platform::FileHandle source = platform::OpenSource(sourceName.c_str());
  if (source == platform::kNoFile) {
    const int code = platform::LastError();
    platform::Print("Kann Datei '%s' nicht oeffnen (%d)!\r\n", sourceName.c_str(), code);
    PrintUsage();
    return -1;
  }
  platform::PaceConsole(source);
  const platform::FileHandle target = platform::CreateTarget(targetName.c_str());
  if (target == platform::kNoFile) {
    platform::Close(source);
    platform::Print("Kann Datei '%s' nicht oeffnen!\r\n", targetName.c_str());
    PrintUsage();
    return -1;
  }

  OutputFile output(target);
  RunBlocks(source, output);

  platform::Close(source);
  output.Close();
  platform::Print("\r\n");
  platform::Print("Zum Beenden Taste <ENTER> druecken!\r\n");
  platform::ReadCharacter();
  return 0;
}
