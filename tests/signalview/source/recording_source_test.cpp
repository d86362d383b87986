// A recording read through SoX: what SoX says on the way reaches the caller.

#include "signalview/source/recording_source.h"
#include "signalview/source/sox_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the recording to its end as the pass does.
std::vector<std::string> WarningsOf(const std::string& recording) {
  RecordingSource source;
  std::string message;
  EXPECT_TRUE(source.Open(recording, false, {}, &message)) << message;
  source.Available(INT64_MAX);
  EXPECT_TRUE(source.Finish(&message)) << message;
  return source.soxWarnings();
}

// SoX warns of a WAV file cut short in the middle of its conversion, on the
// line of its progress; a whole file brings no warning.
TEST(RecordingSource, SoxWarningsArriveWithoutTheirPrefix) {
  TempFolder folder;
  ToneSignalOptions options;
  options.repetitions = 40;
  options.sampleRate = 44100;
  const Bytes whole =
      EncodeWav16(GenerateToneSignal({0x7E, 0xAA, 0x92, 0x01, 0x7E}, options), 44100);
  WriteFile(folder.File("whole.wav"), whole);
  WriteFile(folder.File("cut.wav"), Bytes(whole.begin(), whole.begin() + whole.size() / 2));
  EXPECT_EQ(WarningsOf(folder.File("whole.wav")), std::vector<std::string>{});
  EXPECT_EQ(WarningsOf(folder.File("cut.wav")),
            std::vector<std::string>{"wav: Premature EOF on .wav input file"});
}

// SoX that writes the samples into a file itself says why a write failed
// and still ends with success: the reason is what tells the failure, also
// where it comes on a progress line; other messages are none.
TEST(RecordingSource, SoxsFailedWriteIsTold) {
  struct Case {
    std::string output;
    std::string failure;
  };
  for (const Case& c : {
           Case{"In:12.5% 00:00:01.00\rsox FAIL sox: `-' error writing output file: No space left "
                "on device\nDone.\n",
                "No space left on device"},
           Case{"sox FAIL sox: `-' error writing output file: File too large\n", "File too large"},
           Case{"In:100%\rsox WARN wav: Premature EOF on .wav input file\nDone.\n", ""},
           Case{"sox FAIL formats: can't open input file `x.wav': No such file\n", ""},
       }) {
    const std::function<void(double)> noProgress;
    SoxOutput text(noProgress);
    // In reads of any size.
    for (std::size_t at = 0; at < c.output.size(); at += 7) {
      text.Add(c.output.data() + at, std::min<std::size_t>(7, c.output.size() - at));
    }
    text.Message();
    EXPECT_EQ(text.writeFailure(), c.failure) << c.output;
  }
}

}  // namespace
