// SignalView --json and --summary over an archive: one report per
// recording in the order given, a damaged recording among them reported on
// its own line, and the exit status telling of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

const std::vector<std::uint8_t> kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23,
                                          0x45, 0x67, 0x89, 0xAB, 0x7E};

struct Archive {
  TempFolder folder;
  std::vector<std::string> recordings;
};

// Good recordings at several strengths and seeds, and between them a file
// that claims to be a WAV file but is cut off inside its header.
void Fill(Archive& archive) {
  struct Made {
    const char* name;
    double snrDb;
    unsigned seed;
  };
  const Made made[] = {{"a clean.wav", 1e9, 1}, {"b noisy.wav", 14, 2}, {"d noisy.wav", 11, 3},
                       {"e clean.wav", 1e9, 4}};
  for (const Made& m : made) {
    ToneSignalOptions options;
    options.repetitions = 6;
    options.gapBits = 100;
    options.snrDb = m.snrDb;
    options.seed = m.seed;
    WriteFile(archive.folder.File(m.name),
              EncodeWav16(GenerateToneSignal(kFrame, options), 48000));
  }
  WriteText(archive.folder.File("c damaged.wav"), "RIFF\x24\x10\x00\x00WAVEfmt ");
  for (const char* name : {"a clean.wav", "b noisy.wav", "c damaged.wav", "d noisy.wav",
                           "e clean.wav"}) {
    archive.recordings.push_back(archive.folder.File(name));
  }
}

TEST(ArchiveProgram, OneJsonLinePerRecordingInOrderWithTheDamagedOneOnItsOwn) {
  Archive archive;
  Fill(archive);
  std::vector<std::string> command = {SIGNALVIEW_PATH, "--json"};
  command.insert(command.end(), archive.recordings.begin(), archive.recordings.end());
  const ProgramResult all = RunProgram(command);
  EXPECT_EQ(all.exitCode, 2);
  const std::vector<std::string> lines = Lines(all.output);
  ASSERT_EQ(lines.size(), archive.recordings.size()) << all.output;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(archive.recordings[k]);
    const std::string name = "{\"recording\": \"" + archive.recordings[k] + "\", ";
    ASSERT_EQ(lines[k].substr(0, name.size()), name);
    const ProgramResult alone = RunProgram({SIGNALVIEW_PATH, "--json", archive.recordings[k]});
    if (k == 2) {
      EXPECT_EQ(alone.exitCode, 2);
      EXPECT_EQ(lines[k].substr(name.size(), 10), "\"error\": \"");
    } else {
      // What the recording gives alone, exactly, its name put first.
      EXPECT_EQ(alone.exitCode, 0);
      EXPECT_EQ("{" + lines[k].substr(name.size()) + "\n", alone.output);
    }
  }
  std::vector<std::string> good = {SIGNALVIEW_PATH, "--summary", archive.recordings[0],
                                   archive.recordings[4]};
  const ProgramResult summary = RunProgram(good);
  EXPECT_EQ(summary.exitCode, 0);
  const ProgramResult first = RunProgram({SIGNALVIEW_PATH, "--summary", archive.recordings[0]});
  const ProgramResult last = RunProgram({SIGNALVIEW_PATH, "--summary", archive.recordings[4]});
  EXPECT_EQ(summary.output, "Recording: " + archive.recordings[0] + "\n" + first.output + "\n" +
                                "Recording: " + archive.recordings[4] + "\n" + last.output +
                                "\n");
}

}  // namespace
